#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using Move = KeyboardFocus::Move;

namespace {

class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{});
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        canvas->AddComponent<Image>();
    }

    GameObject* Tile(const std::string& name, Vec2 at, Vec2 size = {200, 200}, Transform* parent = nullptr) {
        auto* o = GameObject::Create(name, parent ? parent : canvas->transform());
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        o->transform()->SetSize(size);
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick.AddListener([this, name] { taps.push_back(name); });
        return o;
    }

    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (const GameObject* o : objects) names.push_back(o->name());
        return names;
    }
    static std::string Name(const GameObject* o) { return o ? o->name() : std::string("(none)"); }

    // The ring's bars, wherever the ring lives (a root, or the last child of a root).
    GameObject* RingBars() {
        GameObject* ring = nullptr;
        for (const auto& r : runner->engine().roots()) {
            if (r->name() == "FocusRing") ring = r.get();
            for (const auto& child : r->children())
                if (child->name() == "FocusRing") ring = child.get();
        }
        return ring && !ring->children().empty() ? ring->children().front().get() : nullptr;
    }

    std::unique_ptr<HeadlessRunner> runner;
    GameObject* canvas = nullptr;
    std::vector<std::string> taps;
};

// Rows from the top, left to right in a row, whatever the order the tree holds them in; tiles of a
// row a little out of line still share it.
TEST_F(KeyboardFocusTest, TargetsGoInReadingOrderAndTabWrapsBothWays) {
    Tile("BottomRight", {250, -300});
    Tile("TopRight", {250, 410});
    Tile("BottomLeft", {-250, -300});
    Tile("TopLeft", {-250, 400});
    Tile("TopMiddle", {0, 430});
    EXPECT_EQ(Names(KeyboardFocus::Targets()),
              (std::vector<std::string>{"TopLeft", "TopMiddle", "TopRight", "BottomLeft", "BottomRight"}));

    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Next)), "TopLeft");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Previous)), "BottomRight");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Next)), "TopLeft");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Next)), "TopMiddle");
}

// Only what a finger could tap now is a target.
TEST_F(KeyboardFocusTest, WhatAFingerCannotTapIsNoTarget) {
    struct Case {
        const char* what;
        std::function<void(GameObject* tile)> make;
    };
    const Case cases[] = {
        {"inactive", [](GameObject* t) { t->SetActive(false); }},
        {"not interactable", [](GameObject* t) { t->GetComponent<Button>()->SetInteractable(false); }},
        {"covered at its centre",
         [this](GameObject*) {
             auto* cover = GameObject::Create("Cover", canvas->transform());
             cover->transform()->SetSize({120, 120});
             cover->AddComponent<Image>();
         }},
        {"off the canvas", [](GameObject* t) { t->transform()->SetLocalPosition({700, 0, 0}); }},
        {"a full-screen layer", [](GameObject* t) { t->transform()->SetSize({1200, 2000}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject* tile = Tile("Tile", {0, 0});
        Tile("Other", {0, 600});
        c.make(tile);
        EXPECT_EQ(Names(KeyboardFocus::Targets()), (std::vector<std::string>{"Other"}));
    }
}

TEST_F(KeyboardFocusTest, ArrowsGoToTheNearestTargetThatWayAndStayAtTheEdge) {
    // A 3 x 2 grid.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Tile(std::string(1, static_cast<char>('A' + row)) + std::to_string(col),
                 {-300.f + 300.f * static_cast<float>(col), 300.f - 600.f * static_cast<float>(row)});
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Down)), "A0");  // no focus yet: the first
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Right)), "A1");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Down)), "B1");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Down)), "B1");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Right)), "B2");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Right)), "B2");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Up)), "A2");
    EXPECT_EQ(Name(KeyboardFocus::MoveFocus(Move::Left)), "A1");
}

// Enter taps the focused object's centre through the routing: a child picture under the point
// takes it to the tile's handler, as a finger would.
TEST_F(KeyboardFocusTest, ActivateTapsTheFocusedCentreAndFirstOnlyFocuses) {
    GameObject* tile = Tile("Tile", {0, 0});
    auto* picture = GameObject::Create("Picture", tile->transform());
    picture->transform()->SetSize({100, 100});
    picture->AddComponent<Image>();
    Tile("Other", {0, -500});

    EXPECT_FALSE(KeyboardFocus::Activate().delivered);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(Name(KeyboardFocus::Focused()), "Tile");
    const TapRouter::Result r = KeyboardFocus::Activate();
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.hit, picture);
    EXPECT_EQ(taps, (std::vector<std::string>{"Tile"}));

    // A focused object that stops being a target loses the focus and its ring.
    runner->Frames(1);
    ASSERT_NE(RingBars(), nullptr);
    EXPECT_TRUE(RingBars()->activeSelf());
    tile->SetActive(false);
    runner->Frames(1);
    EXPECT_EQ(KeyboardFocus::Focused(), nullptr);
    EXPECT_FALSE(RingBars()->activeSelf());
    EXPECT_FALSE(KeyboardFocus::Activate().delivered);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(KeyboardFocusTest, TheRingFramesTheFocusedObjectAndFollowsItsMoves) {
    GameObject* tile = Tile("Tile", {100, 200}, {300, 150});
    ASSERT_TRUE(KeyboardFocus::Focus(tile));
    GameObject* bars = RingBars();
    ASSERT_NE(bars, nullptr);
    const auto frameOf = [&] {
        // The outer top and left bars give the frame's edges.
        const Transform* top = bars->children()[0]->transform();
        const Transform* left = bars->children()[2]->transform();
        return std::vector<float>{top->position().x, top->position().y + top->size().y / 2.f,
                                  left->position().x - left->size().x / 2.f, top->size().x};
    };
    // The ring is the last child of its target's root, so it lies over what is drawn there, also
    // over a root that keeps itself on top when the target is in it.
    GameObject* ring = bars->parent();
    EXPECT_EQ(ring->parent(), canvas);
    EXPECT_EQ(ring->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    auto* overlay = GameObject::Create("Overlay");
    overlay->transform()->SetSize({1080, 1920});
    GameObject* onOverlay = Tile("OnOverlay", {0, -600}, {200, 200}, overlay->transform());
    ASSERT_TRUE(KeyboardFocus::Focus(onOverlay));
    EXPECT_EQ(ring->parent(), overlay);
    EXPECT_EQ(ring->transform()->GetSiblingIndex(), overlay->transform()->childCount() - 1);
    // Gone with the overlay, a ring is made anew for the next focus.
    Object::Destroy(overlay);
    runner->Frames(1);
    ASSERT_TRUE(KeyboardFocus::Focus(tile));
    bars = RingBars();
    ASSERT_NE(bars, nullptr);
    const float m = KeyboardFocus::kRingMargin;
    EXPECT_EQ(frameOf(), (std::vector<float>{100.f, 275.f + m, -50.f - m, 300.f + 2.f * m}));
    tile->transform()->SetLocalPosition({-100, 0, 0});
    runner->Frames(1);
    EXPECT_EQ(frameOf(), (std::vector<float>{-100.f, 75.f + m, -250.f - m, 300.f + 2.f * m}));
}

// A tile scrolled out of its list is still a target while the list can be tapped, and focusing it
// scrolls it into the viewport, where Enter taps it.
TEST_F(KeyboardFocusTest, FocusScrollsATileIntoItsListsViewport) {
    auto* list = GameObject::Create("List", canvas->transform());
    list->transform()->SetSize({600, 800});
    list->AddComponent<Image>()->SetColor(Color::Clear());
    auto* scroll = list->AddComponent<ScrollView>();
    auto* content = GameObject::Create("Content", list->transform());
    content->transform()->SetPivot({0.5f, 1.f});
    content->transform()->SetSize({600, 2000});
    content->transform()->SetLocalPosition({0, 400, 0});
    for (int i = 0; i < 10; ++i)
        Tile("Row" + std::to_string(i), {0, -100.f - 200.f * static_cast<float>(i)}, {600, 200}, content->transform());
    scroll->SetContent(content->transform());
    runner->Frames(1);

    const auto targets = Names(KeyboardFocus::Targets());
    ASSERT_EQ(targets.size(), 10u);
    EXPECT_EQ(targets[7], "Row7");
    GameObject* row7 = GameObject::Find("Canvas/List/Content/Row7");
    ASSERT_TRUE(KeyboardFocus::Focus(row7));
    runner->Frames(2);
    const float y = row7->transform()->position().y;
    EXPECT_LE(y + 100.f, 400.f + 0.5f);
    EXPECT_GE(y - 100.f, -400.f - 0.5f);
    EXPECT_TRUE(KeyboardFocus::Activate().delivered);
    EXPECT_EQ(taps, (std::vector<std::string>{"Row7"}));

    // Covered by a pop-up, the list's hidden rows are no targets either.
    auto* popup = GameObject::Create("Popup", canvas->transform());
    popup->transform()->SetSize({800, 1000});
    popup->AddComponent<Image>();
    EXPECT_TRUE(KeyboardFocus::Targets().empty());
}

// A dimming layer under a pop-up is tapped where it shows; covered all over, it takes no tap.
TEST_F(KeyboardFocusTest, ALayerIsTappedWhereItShowsAndNotWhenCoveredAllOver) {
    GameObject* fade = Tile("Fade", {0, 0}, {1200, 2000});
    Tile("Card", {0, 0}, {900, 1200});
    const TapRouter::Result r = KeyboardFocus::TapUncovered(fade);
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.handler, fade);
    EXPECT_EQ(taps, (std::vector<std::string>{"Fade"}));

    auto* overlay = GameObject::Create("Overlay");
    overlay->transform()->SetSize({1080, 1920});
    overlay->AddComponent<Image>();
    EXPECT_FALSE(KeyboardFocus::TapUncovered(fade).delivered);
    EXPECT_EQ(taps.size(), 1u);
}

} // namespace
