/*
 * Plays synthetic presses, moves, releases and wheel steps through PointerInput and checks which
 * object receives the tap, drag or scroll. The fixture puts an image and a TapRecorder on a canvas
 * that lies under the panels the tests add, so a tap no panel handles climbs to the canvas and
 * shows up in picture->taps. Recorder components store what they are sent, and the tests compare
 * those records with the Result that Release returns. PointerInput is called without an instance
 * and keeps its presses between calls, so the fixture cancels them before and after each test.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"

using namespace engine;

namespace {

// Records where it was tapped.
struct TapRecorder : Component, IPointerClickHandler {
    std::vector<Vec2> taps;
    void OnPointerClick(const PointerEventData& data) override { taps.push_back(data.worldPosition); }
};

// Records its drag events as "begin x,y", "drag dx,dy", "end x,y".
struct DragRecorder : Component, IDragHandler {
    std::vector<std::string> events;
    // Counted apart from events, because it arrives with the press, before it is known whether a
    // drag will follow. That leaves the event list empty for a plain tap.
    int potential = 0;
    bool throwOnDrag = false;
    // The casts cut fractions off towards zero, so 0.9 reads "0". The tests stick to whole
    // coordinates, which keeps the strings exact.
    static std::string At(Vec2 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    void OnInitializePotentialDrag(const PointerEventData&) override { ++potential; }
    void OnBeginDrag(const PointerEventData& d) override { events.push_back("begin " + At(d.worldPosition)); }
    // The event is stored before the throw, so a failing call still leaves its "drag" entry
    // behind.
    void OnDrag(const PointerEventData& d) override {
        events.push_back("drag " + At(d.delta));
        if (throwOnDrag) throw std::runtime_error("boom");
    }
    void OnEndDrag(const PointerEventData& d) override { events.push_back("end " + At(d.worldPosition)); }
};

struct WheelRecorder : Component, IScrollHandler {
    std::vector<Vec2> steps;
    void OnScroll(const PointerEventData& data) override { steps.push_back(data.scrollDelta); }
};

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        PointerInput::CancelAll();
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        canvas->AddComponent<Image>();
        picture = canvas->AddComponent<TapRecorder>();
    }
    // Runs while the engine member is still alive, so a drag left open by a failed test ends while
    // its objects exist.
    void TearDown() override { PointerInput::CancelAll(); }

    // The position is relative to the parent. The image is what makes the panel something the
    // pointer can hit; a child panel lies over its parent.
    GameObject* Panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        auto* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition({pos.x, pos.y, 0});
        o->transform()->SetSize(size);
        o->AddComponent<Image>();
        return o;
    }
    // Press, move through the points, release at the last one.
    TapRouter::Result Gesture(int64_t id, const std::vector<Vec2>& path) {
        // The path must not be empty, since front() and back() need an element. The last point
        // goes to Release alone, so a path of two points makes no Move at all.
        PointerInput::Press(id, path.front());
        for (size_t i = 1; i + 1 < path.size(); ++i) PointerInput::Move(id, path[i]);
        return PointerInput::Release(id, path.back());
    }

    Engine engine;
    GameObject* canvas = nullptr;
    TapRecorder* picture = nullptr;
};

// The pointer travels (10, 5), about 11 units, and the tap is reported at the release point rather
// than at the press.
TEST_F(PointerInputTest, ReleaseNearThePressTapsWhereTheFingerLifts) {
    const auto r = Gesture(PointerInput::kMouse, {{10, 10}, {20, 15}});
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.hit, canvas);
    EXPECT_EQ(picture->taps, (std::vector<Vec2>{{20, 15}}));
}

// The canvas has no drag handler, so these drags have no receiver, yet the distance still costs
// the tap. The second gesture has no Move: Release measures its own point too.
TEST_F(PointerInputTest, DragsAndStrayReleasesAreNoTaps) {
    // Wandered off and came back: a drag.
    EXPECT_FALSE(Gesture(1, {{0, 0}, {300, 0}, {0, 0}}).delivered);
    // Released far away.
    EXPECT_FALSE(Gesture(2, {{0, 0}, {0, 200}}).delivered);
    // Released with no press (the press went to another window).
    EXPECT_FALSE(PointerInput::Release(3, {0, 0}).delivered);
    EXPECT_TRUE(picture->taps.empty());
}

TEST_F(PointerInputTest, FingersAreTrackedApartAndCancelled) {
    PointerInput::Press(1, {0, 0});
    PointerInput::Press(2, {500, 500});
    PointerInput::Move(1, {300, 0});  // finger 1 wanders; finger 2 does not care
    EXPECT_TRUE(PointerInput::Release(2, {505, 500}).delivered);
    EXPECT_FALSE(PointerInput::Release(1, {0, 5}).delivered);
    PointerInput::Press(1, {0, 0});
    EXPECT_TRUE(PointerInput::IsPressed(1));
    // Drops the press itself, so the release that follows counts as one without a press, although
    // it lands on the very same point.
    PointerInput::CancelAll();
    EXPECT_FALSE(PointerInput::IsPressed(1));
    EXPECT_FALSE(PointerInput::Release(1, {0, 0}).delivered);
    EXPECT_EQ(picture->taps, (std::vector<Vec2>{{505, 500}}));
}

TEST_F(PointerInputTest, TapOrDragByHowFarThePointerWent) {
    auto* list = Panel("List", canvas->transform(), {0, 0}, {600, 600});
    auto* dragger = list->AddComponent<DragRecorder>();
    auto* tile = Panel("Tile", list->transform(), {0, 0}, {200, 200});
    auto* button = tile->AddComponent<TapRecorder>();
    struct Case {
        std::vector<Vec2> path;
        bool tap;
    };
    // The limit is 40 units in a straight line from the press, and 40 itself still taps. (-30, 20)
    // is 36 away. Once the limit is passed, coming back does not restore the tap.
    const Case cases[] = {
        {{{0, 0}, {0, 39}}, true},
        {{{0, 0}, {0, 40}}, true},
        {{{0, 0}, {0, 41}}, false},
        {{{0, 0}, {28, 28}}, true},   // 39.6 away
        {{{0, 0}, {30, 30}}, false},  // 42.4 away
        {{{0, 0}, {-30, 20}, {5, 0}}, true},
        {{{0, 0}, {0, -60}, {0, 0}}, false},  // wandered and came back
    };
    for (const Case& c : cases) {
        // The recorders keep growing over the cases, so each case is judged by the difference from
        // these counts.
        const size_t tapsBefore = button->taps.size();
        const size_t eventsBefore = dragger->events.size();
        const auto r = Gesture(7, c.path);
        const std::string where = DragRecorder::At(c.path[1]);
        EXPECT_EQ(r.delivered, c.tap) << where;
        EXPECT_EQ(button->taps.size() - tapsBefore, c.tap ? 1u : 0u) << where;
        // The press lands on the tile, but the drag belongs to the list, the nearest object above
        // it with a drag handler.
        EXPECT_EQ(r.dragged, c.tap ? nullptr : list) << where;
        // A tap never begins a drag; a drag begins and ends once.
        EXPECT_EQ(dragger->events.size() == eventsBefore, c.tap) << where;
        if (!c.tap) {
            // rfind with start 0 can match only at the front, so a result of 0 means the last
            // event begins with "end".
            EXPECT_EQ(dragger->events.back().rfind("end", 0), 0u) << where;
        }
    }
    // Each press announces a possible drag once, the ones that end as taps included: 8 cases, 8
    // calls.
    EXPECT_EQ(dragger->potential, static_cast<int>(std::size(cases)));
}

TEST_F(PointerInputTest, DragGoesToTheNearestHandlerAboveThePressAndFollowsThePointer) {
    auto* outer = Panel("Outer", canvas->transform(), {0, 0}, {800, 800});
    auto* outerDrag = outer->AddComponent<DragRecorder>();
    auto* inner = Panel("Inner", outer->transform(), {0, 0}, {400, 400});
    auto* innerDrag = inner->AddComponent<DragRecorder>();
    auto* icon = Panel("Icon", inner->transform(), {0, 0}, {100, 100});
    auto* button = icon->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The move to (0, 20) stays under the limit and sends nothing. The move to (0, 50) sends the
    // begin and also a drag of 30, its step from (0, 20). The release sends its own last step of
    // 10 before the end. The steps add up to (10, 70), so the first 20 units are never reported.
    const auto r = Gesture(1, {{0, 0}, {0, 20}, {0, 50}, {10, 80}, {10, 90}});
    EXPECT_EQ(r.dragged, inner);
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(clicks, 0);
    // It begins where the pointer passed the slop, and every move after reports its own step.
    EXPECT_EQ(innerDrag->events,
              (std::vector<std::string>{"begin 0,50", "drag 0,30", "drag 10,30", "drag 0,10", "end 10,90"}));
    EXPECT_TRUE(outerDrag->events.empty());

    // A switched-off handler is passed over.
    innerDrag->SetEnabled(false);
    // With no Move in between, Release alone passes the limit and sends begin, drag and end in one
    // call.
    EXPECT_EQ(Gesture(1, {{0, 0}, {0, 100}}).dragged, outer);
    EXPECT_EQ(outerDrag->events, (std::vector<std::string>{"begin 0,100", "drag 0,100", "end 0,100"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, OneHandlerIsDraggedByOneFingerAtATime) {
    auto* outer = Panel("Outer", canvas->transform(), {0, 0}, {800, 800});
    auto* outerDrag = outer->AddComponent<DragRecorder>();
    auto* inner = Panel("Inner", outer->transform(), {0, 0}, {400, 400});
    auto* innerDrag = inner->AddComponent<DragRecorder>();
    PointerInput::Press(1, {0, 0});
    PointerInput::Move(1, {0, 100});
    // This finger also lands on the inner panel, but finger 1 already drags that handler, so the
    // search goes on up to the outer one.
    PointerInput::Press(2, {50, 0});
    PointerInput::Move(2, {50, 100});
    EXPECT_TRUE(PointerInput::IsDragging(1));
    EXPECT_TRUE(PointerInput::IsDragging(2));
    EXPECT_EQ(PointerInput::Release(2, {50, 100}).dragged, outer);
    EXPECT_EQ(PointerInput::Release(1, {0, 100}).dragged, inner);
    // Begin, drag and end: a release at the point of the last move has no step to report and adds
    // no second drag.
    EXPECT_EQ(innerDrag->events.size(), 3u);
    EXPECT_EQ(outerDrag->events.size(), 3u);
}

TEST_F(PointerInputTest, CancelEndsTheDragAndTheReleaseThenDoesNothing) {
    auto* list = Panel("List", canvas->transform(), {0, 0}, {600, 600});
    auto* dragger = list->AddComponent<DragRecorder>();
    PointerInput::Press(PointerInput::kMouse, {0, 0});
    PointerInput::Move(PointerInput::kMouse, {0, 100});
    PointerInput::CancelAll();
    // Cancelling has no point of its own, so the drag ends where the pointer was last seen.
    EXPECT_EQ(dragger->events.back(), "end 0,100");
    const auto r = PointerInput::Release(PointerInput::kMouse, {0, 100});
    EXPECT_EQ(r.dragged, nullptr);
    EXPECT_EQ(dragger->events.size(), 3u);
    // A second press while still down starts afresh: the first one's drag ends.
    PointerInput::Press(4, {0, 0});
    PointerInput::Move(4, {0, 100});
    // The old drag ends at its last point (0, 100), not at the new press. The new press has not
    // moved, so its release is a tap, which climbs from the list to the canvas's recorder.
    PointerInput::Press(4, {0, 0});
    EXPECT_EQ(dragger->events.back(), "end 0,100");
    EXPECT_FALSE(PointerInput::IsDragging(4));
    EXPECT_TRUE(PointerInput::Release(4, {0, 0}).delivered);
}

TEST_F(PointerInputTest, AFailingOrVanishedHandlerIsSafe) {
    auto* list = Panel("List", canvas->transform(), {0, 0}, {600, 600});
    auto* dragger = list->AddComponent<DragRecorder>();
    dragger->throwOnDrag = true;
    // The exception does not leave PointerInput: it is logged with the object's name, and the drag
    // still runs to its end event.
    const auto r = Gesture(1, {{0, 0}, {0, 100}, {0, 120}});
    EXPECT_EQ(r.dragged, list);
    EXPECT_EQ(dragger->events.back(), "end 0,120");
    // An ASSERT, because front() on the next line needs at least one entry. SetUp cleared the log,
    // so the entry comes from this test.
    ASSERT_FALSE(Log::ErrorLines().empty());
    EXPECT_NE(Log::ErrorLines().front().find("List"), std::string::npos);

    // The dragged object goes away mid-drag: the rest of the drag goes nowhere, and taps nothing.
    dragger->throwOnDrag = false;
    PointerInput::Press(1, {0, 0});
    PointerInput::Move(1, {0, 100});
    Object::Destroy(list);
    // Destroy takes effect in the tick, so list and dragger must not be used after this line.
    engine.Tick(1.0 / 60.0);
    PointerInput::Move(1, {0, 150});
    EXPECT_FALSE(PointerInput::Release(1, {0, 150}).delivered);
    EXPECT_TRUE(picture->taps.empty());
}

TEST_F(PointerInputTest, WheelGoesToTheNearestScrollHandlerUnderThePointer) {
    auto* list = Panel("List", canvas->transform(), {0, 0}, {600, 600});
    auto* wheel = list->AddComponent<WheelRecorder>();
    Panel("Tile", list->transform(), {0, 0}, {200, 200});
    // The tile is hit but has no scroll handler, so the step climbs to the list. x = 400 lies
    // outside the list, which ends at 300, and a disabled handler is passed over. One step is
    // therefore recorded, unchanged.
    EXPECT_EQ(PointerInput::Wheel({0, 0}, {0, -1}), list);
    EXPECT_EQ(PointerInput::Wheel({400, 0}, {0, 1}), nullptr);  // the canvas has no scroll handler
    wheel->SetEnabled(false);
    EXPECT_EQ(PointerInput::Wheel({0, 0}, {0, 1}), nullptr);
    EXPECT_EQ(wheel->steps, (std::vector<Vec2>{{0, -1}}));
}

} // namespace
