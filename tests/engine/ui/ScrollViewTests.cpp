#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// A 600 x 800 list at the canvas centre (its viewport spans y -400..400) over a 1080 x 1920 canvas.
// The content hangs from the viewport's top edge (pivot at its top), 10 rows of 200 units, each a
// button. Content y runs from 400 (first rows shown) to 1600 (last rows shown).
class ScrollViewTest : public ::testing::Test {
protected:
    static constexpr float kTop = 400.f;
    static constexpr float kBottom = 1600.f;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{});
        auto* canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        canvas->AddComponent<Image>();
        canvas->AddComponent<Button>()->onClick.AddListener([this] { taps.push_back("Canvas"); });

        list = GameObject::Create("List", canvas->transform());
        list->transform()->SetSize({600, 800});
        list->AddComponent<Image>()->SetColor(Color::Clear());
        scroll = list->AddComponent<ScrollView>();
        content = GameObject::Create("Content", list->transform());
        content->transform()->SetPivot({0.5f, 1.f});
        SetContentSize({600, 2000});
        content->transform()->SetLocalPosition({0, kTop, 0});
        for (int i = 0; i < 10; ++i) {
            const std::string name = "Row" + std::to_string(i);
            auto* row = GameObject::Create(name, content->transform());
            row->transform()->SetSize({600, 200});
            row->transform()->SetLocalPosition({0, -100.f - 200.f * static_cast<float>(i), 0});
            row->AddComponent<Image>();
            row->AddComponent<Button>()->onClick.AddListener([this, name] { taps.push_back(name); });
            rows.push_back(row);
        }
        scroll->SetContent(content->transform());
        runner->Frames(1);
    }
    void TearDown() override { PointerInput::CancelAll(); }

    void SetContentSize(Vec2 size) { content->transform()->SetSize(size); }
    Vec2 Position() const { return scroll->contentPosition(); }
    // A finger drag: press, moves of 10 units a frame, release.
    TapRouter::Result DragBy(Vec2 from, Vec2 by) {
        const float length = std::hypot(by.x, by.y);
        const double seconds = std::max(1.0, std::ceil(static_cast<double>(length) / 10.0)) * runner->frameTime();
        return runner->Drag(from, from + by, seconds);
    }

    std::unique_ptr<HeadlessRunner> runner;
    GameObject* list = nullptr;
    GameObject* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<GameObject*> rows;
    std::vector<std::string> taps;
};

TEST_F(ScrollViewTest, TheViewportClipsAndATapInsideReachesTheRow) {
    ASSERT_TRUE(list->GetComponent<RectMask>());
    // Row 1 is in view, at y 100; row 6 lies below the viewport, at y -900.
    EXPECT_TRUE(runner->Tap("Canvas/List/Content/Row1"));
    const Vec2 hidden = TapRouter::CentreOf(rows[6]);
    EXPECT_FLOAT_EQ(hidden.y, -900.f);
    EXPECT_TRUE(RectMask::IsInsideClips(rows[1], TapRouter::CentreOf(rows[1])));
    EXPECT_FALSE(RectMask::IsInsideClips(rows[6], hidden));
    // The tap at its centre goes to what is visibly there: the canvas.
    EXPECT_EQ(TapRouter::TapAt(hidden).hit->name(), "Canvas");
    EXPECT_EQ(taps, (std::vector<std::string>{"Row1", "Canvas"}));
    // Scrolled into view, it takes taps.
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_TRUE(RectMask::IsInsideClips(rows[6], TapRouter::CentreOf(rows[6])));
    EXPECT_TRUE(runner->Tap("Canvas/List/Content/Row6"));
    EXPECT_EQ(taps.back(), "Row6");
}

TEST_F(ScrollViewTest, AShortMoveTapsTheRowAndADragNeverDoes) {
    // Under the slop: a tap on the row, the content stays.
    EXPECT_TRUE(DragBy({0, 100}, {0, 30}).delivered);
    EXPECT_EQ(taps, (std::vector<std::string>{"Row1"}));
    EXPECT_EQ(Position(), (Vec2{0, kTop}));
    // Past it: the list moves, the row under the finger is not pressed.
    const auto r = DragBy({0, 100}, {0, 300});
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(r.dragged, list);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_GT(Position().y, kTop + 200.f);
}

TEST_F(ScrollViewTest, TheContentFollowsThePointerOnTheEnabledAxesOnly) {
    SetContentSize({1200, 2000});
    struct Case {
        bool horizontal;
        bool vertical;
        Vec2 moved;
    };
    const Case cases[] = {
        {true, true, {-100, 150}}, {false, true, {0, 150}}, {true, false, {-100, 0}}, {false, false, {0, 0}}};
    for (const Case& c : cases) {
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        // Start in the middle of the range, so no edge is near.
        scroll->SetNormalizedPosition({0.5f, 0.5f});
        const Vec2 start = Position();
        PointerInput::Press(1, {0, 0});
        PointerInput::Move(1, {0, 50});  // the drag begins here
        EXPECT_EQ(Position(), start);
        PointerInput::Move(1, {-100, 200});
        const Vec2 moved = Position() - start;
        EXPECT_FLOAT_EQ(moved.x, c.moved.x) << c.horizontal << c.vertical;
        EXPECT_FLOAT_EQ(moved.y, c.moved.y) << c.horizontal << c.vertical;
        EXPECT_FALSE(PointerInput::Release(1, {-100, 200}).delivered);
        scroll->StopMovement();
    }
    EXPECT_TRUE(taps.empty());
}

TEST_F(ScrollViewTest, TheContentIsKeptInsideTheViewportAtBothEnds) {
    struct Case {
        const char* name;
        ScrollView::MovementType type;
        float height;
        float dragBy;
        float rest;
    };
    using M = ScrollView::MovementType;
    const Case cases[] = {
        {"clamped, pulled down past the top", M::Clamped, 2000, -500, kTop},
        {"clamped, pushed up past the end", M::Clamped, 2000, 1800, kBottom},
        {"elastic, pulled down past the top", M::Elastic, 2000, -500, kTop},
        {"elastic, pushed up past the end", M::Elastic, 2000, 1800, kBottom},
        // Shorter than the viewport: it stays at the top whichever way it is dragged.
        {"clamped, short, up", M::Clamped, 400, 300, kTop},
        {"clamped, short, down", M::Clamped, 400, -300, kTop},
        {"elastic, short, up", M::Elastic, 400, 300, kTop},
        {"elastic, short, down", M::Elastic, 400, -300, kTop},
    };
    for (const Case& c : cases) {
        scroll->SetMovementType(c.type);
        SetContentSize({600, c.height});
        scroll->SetContentPosition({0, kTop});
        runner->Frames(1);
        const float edge = c.dragBy > 0 && c.height > 800 ? kBottom : kTop;
        PointerInput::Press(1, {0, 0});
        float furthest = kTop;
        for (int i = 1; i <= 20; ++i) {
            PointerInput::Move(1, {0, c.dragBy * static_cast<float>(i) / 20.f});
            runner->Frames(1);
            furthest = c.dragBy > 0 ? std::max(furthest, Position().y) : std::min(furthest, Position().y);
        }
        const float beyond = (furthest - edge) * (c.dragBy > 0 ? 1.f : -1.f);
        if (c.type == M::Clamped) {
            EXPECT_FLOAT_EQ(beyond, 0.f) << c.name;
        } else {
            // Stretched past the edge, but by less than the finger went past it.
            EXPECT_GT(beyond, 10.f) << c.name;
            EXPECT_LT(beyond, std::fabs(c.dragBy) - std::fabs(edge - kTop) - 40.f) << c.name;
        }
        PointerInput::Release(1, {0, c.dragBy});
        runner->Seconds(2);
        EXPECT_FLOAT_EQ(Position().y, c.rest) << c.name;
        EXPECT_EQ(scroll->velocity(), (Vec2{})) << c.name;
    }
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStops) {
    SetContentSize({600, 20000});
    runner->Drag({0, -300}, {0, 300}, 0.1);
    const Vec2 released = Position();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 1000.f);
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0.f);
    float lastSpeed = speed;
    float lastY = released.y;
    for (int i = 0; i < 30; ++i) {
        runner->Frames(1);
        EXPECT_GT(Position().y, lastY);
        EXPECT_LT(scroll->velocity().y, lastSpeed);
        lastY = Position().y;
        lastSpeed = scroll->velocity().y;
    }
    // The default rate keeps 13.5 % of the speed after a second.
    runner->Seconds(0.5);
    EXPECT_NEAR(scroll->velocity().y / speed, 0.135f, 0.01f);
    runner->Seconds(8);
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    const Vec2 rest = Position();
    runner->Frames(10);
    EXPECT_EQ(Position(), rest);
    EXPECT_LT(rest.y, kTop + 20000.f);

    // A finger on a gliding list stops it; its tap still counts.
    runner->Drag({0, -300}, {0, 300}, 0.1);
    runner->Frames(5);
    ASSERT_GT(scroll->velocity().y, 0.f);
    PointerInput::Press(1, {0, 0});
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    EXPECT_TRUE(PointerInput::Release(1, {0, 0}).delivered);
    EXPECT_EQ(taps.size(), 1u);

    // Without inertia it stops where the finger lets go.
    scroll->SetInertia(false);
    runner->Drag({0, -300}, {0, 300}, 0.1);
    const Vec2 letGo = Position();
    runner->Frames(10);
    EXPECT_EQ(Position(), letGo);
}

TEST_F(ScrollViewTest, TheWheelScrollsByStepsAndStopsAtTheEnds) {
    SetContentSize({1200, 2000});
    struct Case {
        bool horizontal;
        bool vertical;
        Vec2 steps;
        Vec2 moved;
    };
    // Steps: x to the right, y away from the player. Wheel down shows what lies further on.
    const Case cases[] = {
        {false, true, {0, -1}, {0, 120}},
        {false, true, {0, 2}, {0, -240}},
        {false, true, {1, 0}, {0, 120}},
        {true, false, {0, -1}, {-120, 0}},
        {true, false, {-1, 0}, {120, 0}},
        {true, true, {1, -1}, {-120, 120}},
    };
    for (const Case& c : cases) {
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        scroll->SetNormalizedPosition({0.5f, 0.5f});
        const Vec2 start = Position();
        EXPECT_EQ(PointerInput::Wheel({0, 0}, c.steps), list);
        EXPECT_EQ(Position() - start, c.moved) << c.steps.x << "," << c.steps.y;
    }
    // Past an end it stops there, elastic or not.
    scroll->SetVerticalNormalizedPosition(1.f);
    PointerInput::Wheel({0, 0}, {0, 3});
    EXPECT_FLOAT_EQ(Position().y, kTop);
    PointerInput::Wheel({0, 0}, {0, -30});
    EXPECT_FLOAT_EQ(Position().y, kBottom);
    // Outside the viewport the wheel finds no list.
    EXPECT_EQ(PointerInput::Wheel({0, 600}, {0, 1}), nullptr);
}

TEST_F(ScrollViewTest, ThePositionReadsBackAsSet) {
    scroll->SetMovementType(ScrollView::MovementType::Clamped);
    int changes = 0;
    scroll->onValueChanged.AddListener([&] { ++changes; });
    scroll->SetContentPosition({0, 1000});
    EXPECT_EQ(Position(), (Vec2{0, 1000}));
    EXPECT_EQ(content->transform()->localPosition(), (Vec3{0, 1000, 0}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_EQ(changes, 1);
    struct Case {
        float normalized;
        float y;
    };
    // 1 shows the top, 0 the bottom; values outside are held to the ends.
    const Case cases[] = {{1.f, kTop}, {0.f, kBottom}, {0.25f, 1300}, {2.f, kTop}, {-1.f, kBottom}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_FLOAT_EQ(Position().y, c.y) << c.normalized;
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), Clamp01(c.normalized)) << c.normalized;
    }
    // Set outside the range, a clamped list is brought back on the next frame.
    scroll->SetContentPosition({0, -200});
    EXPECT_EQ(Position(), (Vec2{0, -200}));
    runner->Frames(1);
    EXPECT_EQ(Position(), (Vec2{0, kTop}));
    // A content that fits has nowhere to go.
    SetContentSize({600, 500});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_EQ(Position(), (Vec2{0, kTop}));
}

TEST_F(ScrollViewTest, NoContentOrASwitchedOffViewIgnoresThePointer) {
    scroll->SetEnabled(false);
    DragBy({0, 0}, {0, 300});
    EXPECT_EQ(Position(), (Vec2{0, kTop}));
    EXPECT_TRUE(taps.empty());
    scroll->SetEnabled(true);
    scroll->SetContent(nullptr);
    const auto r = DragBy({0, 0}, {0, 300});
    EXPECT_EQ(r.dragged, list);
    runner->Frames(5);
    EXPECT_EQ(content->transform()->localPosition(), (Vec3{0, kTop, 0}));
}

TEST_F(ScrollViewTest, AGivenViewportGetsTheMaskAndBoundsTheContent) {
    GameObject* frame = nullptr;
    GameObject* view = nullptr;
    GameObject* items = nullptr;
    ScrollView* other = nullptr;
    {
        // Wired as scene content is: fields first, Awake when the build ends.
        Engine::BuildScope build(runner->engine());
        frame = GameObject::Create("Frame");
        frame->transform()->SetSize({1000, 1000});
        frame->AddComponent<Image>();
        other = frame->AddComponent<ScrollView>();
        view = GameObject::Create("Viewport", frame->transform());
        view->transform()->SetLocalPosition({0, -50, 0});
        view->transform()->SetSize({600, 600});
        items = GameObject::Create("Items", view->transform());
        items->transform()->SetSize({600, 1000});
        other->SetViewport(view->transform());
        other->SetContent(items->transform());
        other->SetMovementType(ScrollView::MovementType::Clamped);
    }
    EXPECT_TRUE(view->GetComponent<RectMask>());
    EXPECT_FALSE(frame->GetComponent<RectMask>());
    EXPECT_EQ(other->viewport(), view->transform());
    // Centred 1000 in 600: the range is -200..200 in the viewport's units, whatever the frame's size.
    PointerInput::Wheel({0, -50}, {0, 10});
    EXPECT_EQ(other->contentPosition(), (Vec2{0, -200}));
    PointerInput::Wheel({0, -50}, {0, -10});
    EXPECT_EQ(other->contentPosition(), (Vec2{0, 200}));
    // The frame's rim outside the viewport still scrolls it: it is the scroll view's own image.
    EXPECT_EQ(PointerInput::Wheel({0, 400}, {0, 1}), frame);
}

TEST_F(ScrollViewTest, ARunnerDragTakesWholeFramesAndAtLeastOne) {
    struct Case {
        double seconds;
        uint64_t frames;
    };
    const Case cases[] = {{0.1, 6}, {0.5, 30}, {0.0, 1}, {-2.0, 1}, {std::nan(""), 1}};
    for (const Case& c : cases) {
        const uint64_t before = runner->engine().frameCount();
        runner->Drag({0, 0}, {0, 100}, c.seconds);
        EXPECT_EQ(runner->engine().frameCount() - before, c.frames) << c.seconds;
        EXPECT_FALSE(PointerInput::IsPressed(HeadlessRunner::kDragPointer));
    }
    EXPECT_TRUE(taps.empty());
}

} // namespace

// A list whose content hangs from the viewport's top edge by its anchors reads its place as the
// anchored position: 0 with the first rows in view, whatever the viewport's size.
TEST_F(ScrollViewTest, AnchoredContentReadsItsAnchoredPosition) {
    content->transform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->transform()->SetSizeDelta({0.f, 2000.f});
    content->transform()->SetAnchoredPosition({0.f, 0.f});
    scroll->SetInertia(false);
    runner->Frames(2);
    EXPECT_FLOAT_EQ(Position().y, 0.f);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, kTop);

    DragBy({0, 0}, {0, 300});
    runner->Seconds(2.0);
    EXPECT_NEAR(Position().y, 300.f, 40.f);
    EXPECT_NEAR(content->transform()->localPosition().y, kTop + Position().y, 0.01f);

    // Past the end it comes back to the last rows: 2000 - 800 from the top.
    scroll->SetContentPosition({0.f, 5000.f});
    runner->Seconds(2.0);
    EXPECT_NEAR(Position().y, 1200.f, 0.5f);
    list->transform()->SetSize({600, 1000});
    runner->Seconds(2.0);
    EXPECT_NEAR(Position().y, 1000.f, 0.5f);
}
