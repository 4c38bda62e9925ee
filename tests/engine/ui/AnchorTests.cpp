/*
 * Checks how a child's anchors, pivot, anchored position and size delta turn into a rectangle
 * inside its parent. The fixture's 400 x 200 parent has a centred pivot, so its own rectangle runs
 * from (-200, -100) to (200, 100), and the expected numbers are worked out from that. Tests set
 * values on a child, then resize, re-pivot or swap the parent, and read the child back without
 * running a frame first. They compare the stored offsets as well as the rectangle that
 * RectInParent derives from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// A rectangle in its parent's local frame: bottom-left corner and size.
struct Rect {
    Vec2 min{};
    Vec2 size{};
};

// localPosition is where the pivot sits in the parent's frame, and RectMin is the bottom-left
// corner measured from that pivot, so the sum is the corner in the parent's frame. A 40 x 30 child
// with pivot (0, 1) at (-184, 92) has RectMin (0, -30), which gives (-184, 62).
Rect RectInParent(const Transform* t) {
    return {t->localPosition().xy() + t->RectMin(), t->size()};
}

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Transform* t, Rect expected, const std::string& what) {
    const Rect r = RectInParent(t);
    ExpectVec(r.min, expected.min, what + " min");
    ExpectVec(r.size, expected.size, what + " size");
}

class AnchorTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = GameObject::Create("Parent")->transform();
        parent->SetSize({400, 200});
    }
    Transform* Child(const std::string& name = "Child", Transform* under = nullptr) {
        return GameObject::Create(name, under ? under : parent)->transform();
    }

    Engine engine;
    Transform* parent = nullptr;
};

TEST_F(AnchorTest, DefaultsAreCentreAnchorsThatCoincideWithLocalPosition) {
    Transform* c = Child();
    // hasAnchors stays false until anchors are set, although anchorMin and anchorMax already
    // answer with the centre.
    EXPECT_FALSE(c->hasAnchors());
    EXPECT_EQ(c->anchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(c->anchorMax(), (Vec2{0.5f, 0.5f}));
    c->SetLocalPosition({30, -40, 2});
    c->SetSize({50, 60});
    // With centre anchors and a centred parent pivot the reference point is the parent's origin,
    // so anchoredPosition equals the local x and y, and sizeDelta equals the size.
    EXPECT_EQ(c->anchoredPosition(), (Vec2{30, -40}));
    EXPECT_EQ(c->sizeDelta(), (Vec2{50, 60}));
    c->SetAnchoredPosition({-5, 7});
    EXPECT_EQ(c->localPosition(), (Vec3{-5, 7, 2}));
    c->SetSizeDelta({10, 20});
    EXPECT_EQ(c->size(), (Vec2{10, 20}));
    // The parent's new size changes nothing (its pivot is centred).
    parent->SetSize({1000, 10});
    EXPECT_EQ(c->localPosition(), (Vec3{-5, 7, 2}));
    EXPECT_EQ(c->size(), (Vec2{10, 20}));
}

TEST_F(AnchorTest, WithoutAnchorsAChildKeepsItsPlaceFromTheParentsPivot) {
    // Today's rule, unchanged: localPosition is measured from the parent's pivot and kept.
    parent->SetPivot({0.f, 1.f});
    Transform* c = Child();
    c->SetLocalPosition({60, -30, 0});
    parent->SetSize({800, 600});
    parent->SetPivot({1.f, 0.f});
    EXPECT_EQ(c->localPosition(), (Vec3{60, -30, 0}));
    EXPECT_EQ(c->size(), (Vec2{100, 100}));
    // anchoredPosition still answers by the rule: from the centre of the parent's rectangle.
    // The parent's rectangle now runs from (-800, 0) to (0, 600): its centre is (-400, 300).
    EXPECT_EQ(c->anchoredPosition(), (Vec2{460, -330}));
}

TEST_F(AnchorTest, AnchoredChildrenKeepTheirPlaceWhenTheParentResizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect before;  // under the 400 x 200 parent, centred pivot: rectangle from (-200, -100)
        Rect after;   // under a 600 x 300 parent: rectangle from (-300, -150)
    };
    // Top-left worked through: the anchor is the parent's corner (-200, 100), adding (16, -8) puts
    // the pivot at (-184, 92), and pivot (0, 1) hangs the 30 high box below it, so min is (-184,
    // 62). For the stretched top edge the anchors span the full width: 400 - 20 = 380 before, 600
    // - 20 = 580 after, while the height stays at its sizeDelta of 50.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {40, 30}, {{-10, 5}, {40, 30}}, {{-10, 5}, {40, 30}}},
        {"top-left", {0, 1}, {0, 1}, {0, 1}, {16, -8}, {40, 30}, {{-184, 62}, {40, 30}}, {{-284, 112}, {40, 30}}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-16, -8}, {40, 30}, {{144, 62}, {40, 30}}, {{244, 112}, {40, 30}}},
        {"bottom-left", {0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 15}, {40, 30}, {{-200, -100}, {40, 30}}, {{-300, -150}, {40, 30}}},
        {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 30}, {{160, -100}, {40, 30}}, {{260, -150}, {40, 30}}},
        {"top edge stretched", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 50}, {{-190, 40}, {380, 50}}, {{-290, 90}, {580, 50}}},
        {"left edge stretched", {0, 0}, {0, 1}, {0, 0.5f}, {5, 0}, {60, -40}, {{-195, -80}, {60, 160}}, {{-295, -130}, {60, 260}}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{-200, -100}, {400, 200}}, {{-300, -150}, {600, 300}}},
        {"full stretch, pivot corner", {0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}, {{-190, -90}, {380, 180}}, {{-290, -140}, {580, 280}}},
        {"middle band", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}, {{-100, -20}, {200, 40}}, {{-150, -20}, {300, 40}}},
    };
    for (const Case& c : cases) {
        Transform* t = Child(c.name);
        t->SetPivot(c.pivot);
        t->SetAnchors(c.anchorMin, c.anchorMax);
        t->SetAnchoredPosition(c.anchoredPosition);
        t->SetSizeDelta(c.sizeDelta);
        // Holds for the centre case too: anchors that are set explicitly count even when they
        // equal the defaults.
        EXPECT_TRUE(t->hasAnchors());
        ExpectRect(t, c.before, std::string(c.name) + " before");
    }
    parent->SetSize({600, 300});
    for (const Case& c : cases) {
        // Children are found again by case name, so the names in the table must stay unique.
        const Transform* t = parent->Find(c.name);
        ExpectRect(t, c.after, std::string(c.name) + " after");
        ExpectVec(t->anchoredPosition(), c.anchoredPosition, std::string(c.name) + " anchoredPosition");
        ExpectVec(t->sizeDelta(), c.sizeDelta, std::string(c.name) + " sizeDelta");
    }
}

TEST_F(AnchorTest, TheRuleRelatesAnchoredPositionToLocalPosition) {
    // reference = parent.RectMin() + lerp(anchorMin, anchorMax, pivot) * parent.size()
    struct Case {
        Vec2 parentPivot, anchorMin, anchorMax, pivot;
        Vec2 reference;
    };
    // Last row: a parent pivot of (1, 1) puts RectMin at (-400, -200). Lerping the full-span
    // anchors by pivot (0.25, 0.75) gives (100, 150) within the 400 x 200 size, so the reference
    // is (-300, -50).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
        {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}},
        {{0, 1}, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}},
        {{0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 1}, {-200, 100}},
        {{1, 1}, {0, 0}, {1, 1}, {0.25f, 0.75f}, {-300, -50}},
    };
    for (const Case& c : cases) {
        parent->SetPivot(c.parentPivot);
        Transform* t = Child();
        t->SetPivot(c.pivot);
        t->SetAnchors(c.anchorMin, c.anchorMax);
        t->SetAnchoredPosition({7, -9});
        ExpectVec(t->localPosition().xy(), c.reference + Vec2{7, -9}, "anchored -> local");
        t->SetLocalPosition({-1, 2, 0});
        ExpectVec(t->anchoredPosition(), Vec2{-1, 2} - c.reference, "local -> anchored");
        // sizeDelta is the part of the size that the anchors don't supply: point anchors give a
        // difference of 0, full-span anchors the whole 400 x 200.
        ExpectVec(t->size() - t->sizeDelta(), Vec2{(c.anchorMax.x - c.anchorMin.x) * 400, (c.anchorMax.y - c.anchorMin.y) * 200},
                  "size - sizeDelta");
        Object::Destroy(t->gameObject());
        engine.Tick(1.0 / 60.0);
    }
}

TEST_F(AnchorTest, SetAnchoredPositionIsExactAndMovesOnlyThisTransform) {
    Transform* content = Child("Content");
    content->SetPivot({0.5f, 1.f});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 900});
    Transform* item = Child("Item", content);
    item->Stretch({4, 4, 4, 4});
    const Rect itemBefore = RectInParent(item);
    // The anchors span the parent's top edge, so the reference y is 100. A value such as 0.1 shows
    // why the offset can't be recovered from localPosition: 100.1 is rounded in float, and
    // subtracting 100 from it doesn't give 0.1 back.
    for (float y : {0.f, 0.1f, 123.456f, 700.f, -33.3f}) {
        content->SetAnchoredPosition({0, y});
        EXPECT_EQ(content->anchoredPosition(), (Vec2{0, y}));
        EXPECT_EQ(content->localPosition().y, 100.f + y);
        EXPECT_EQ(content->size(), (Vec2{400, 900}));
    }
    ExpectRect(item, itemBefore, "item in content");
}

TEST_F(AnchorTest, StretchInsetsFromTheParentsEdgesThroughEveryLevel) {
    Transform* panel = Child("Panel");
    // The insets are left, right, top, bottom: the panel starts at -200 + 10 and -100 + 40, and
    // measures 400 - 10 - 20 by 200 - 30 - 40.
    panel->Stretch({10, 20, 30, 40});
    ExpectRect(panel, {{-190, -60}, {370, 130}}, "panel");
    EXPECT_EQ(panel->offsetMin(), (Vec2{10, 40}));
    EXPECT_EQ(panel->offsetMax(), (Vec2{-20, -30}));
    Transform* inner = Child("Inner", panel);
    inner->SetPivot({0, 1});
    inner->Stretch({5, 5, 5, 5});
    ExpectRect(inner, {{-180, -60}, {360, 120}}, "inner (panel's frame, pivot top-left)");
    Transform* badge = Child("Badge", inner);
    badge->SetSize({20, 20});
    badge->AnchorAt({1, 1}, {-10, -10});
    EXPECT_EQ(badge->size(), (Vec2{20, 20}));

    parent->SetSize({1000, 500});
    ExpectRect(panel, {{-490, -210}, {970, 430}}, "panel after");
    ExpectRect(inner, {{-480, -210}, {960, 420}}, "inner after");
    // The badge keeps its place from the inner rectangle's top-right corner.
    ExpectRect(badge, {{940, -20}, {20, 20}}, "badge after");
}

TEST_F(AnchorTest, SettingAnchorsKeepsOffsetsAndAnchorAtKeepsTheSize) {
    Transform* t = Child();
    t->SetLocalPosition({10, 20, 0});
    t->SetSize({50, 60});
    t->SetAnchors({0, 0}, {1, 1});
    // The offsets the centre anchors gave are kept: the size is the parent's plus sizeDelta.
    EXPECT_EQ(t->anchoredPosition(), (Vec2{10, 20}));
    EXPECT_EQ(t->sizeDelta(), (Vec2{50, 60}));
    EXPECT_EQ(t->size(), (Vec2{450, 260}));
    // AnchorAt collapses the anchors to one point, so sizeDelta has to take over the full 450 x
    // 260 for the size to hold. The pivot lands at (-200 + 30, -100 + 40).
    t->AnchorAt({0, 0}, {30, 40});
    EXPECT_EQ(t->size(), (Vec2{450, 260}));
    EXPECT_EQ(t->localPosition().xy(), (Vec2{-170, -60}));
    t->SetAnchorMax({1, 0});
    // Only the x span opens up, so the width becomes 400 + 450 = 850 and the height stays.
    EXPECT_EQ(t->size(), (Vec2{850, 260}));
    t->SetOffsets({0, 0}, {0, 10});
    ExpectRect(t, {{-200, -100}, {400, 10}}, "bottom strip");
}

TEST_F(AnchorTest, PivotChangesKeepOffsetsAndTheParentsPivotCarriesAnchoredChildren) {
    Transform* fill = Child("Fill");
    fill->Stretch({});
    Transform* corner = Child("Corner");
    corner->AnchorAt({1, 1}, {0, 0});
    Transform* free = Child("Free");
    free->SetLocalPosition({5, 5, 0});
    for (Vec2 pivot : {Vec2{0, 0}, Vec2{1, 0.5f}, Vec2{0.3f, 0.9f}}) {
        fill->SetPivot(pivot);
        ExpectRect(fill, {{-200, -100}, {400, 200}}, "fill keeps covering the parent");
    }
    // The parent's rectangle moves with its pivot; anchored children move with it.
    parent->SetPivot({0, 0});
    ExpectRect(fill, {{0, 0}, {400, 200}}, "fill");
    ExpectVec(corner->localPosition().xy(), {400, 200}, "corner");
    EXPECT_EQ(free->localPosition(), (Vec3{5, 5, 0}));
}

TEST_F(AnchorTest, ReparentingKeepsTheRule) {
    Transform* other = GameObject::Create("Other")->transform();
    other->SetSize({100, 100});
    other->SetLocalPosition({1000, 0, 0});
    Transform* t = Child();
    t->Stretch({10, 10, 10, 10});
    const Vec3 world = t->position();

    // World placement kept: the same rectangle, new offsets for the new parent.
    t->SetParent(other, true);
    ExpectVec(t->position().xy(), world.xy(), "world position");
    EXPECT_EQ(t->size(), (Vec2{380, 180}));
    // 380 - 100 and 180 - 100: the anchors stay stretched, so the size is kept by rewriting
    // sizeDelta against the smaller parent.
    EXPECT_EQ(t->sizeDelta(), (Vec2{280, 80}));
    other->SetSize({200, 200});
    EXPECT_EQ(t->size(), (Vec2{480, 280}));

    // Offsets kept: the rectangle follows the new parent's.
    t->SetParent(parent, false);
    t->Stretch({10, 10, 10, 10});
    t->SetParent(other, false);
    ExpectRect(t, {{-90, -90}, {180, 180}}, "inset in the other parent");

    // A root has no parent rectangle: the size is sizeDelta.
    t->SetParent(nullptr, false);
    // Insets of 10 on each side are a sizeDelta of -20, and with no parent span to add, it comes
    // through as a negative size, not clamped to zero.
    EXPECT_EQ(t->size(), (Vec2{-20, -20}));
    t->SetSizeDelta({300, 50});
    EXPECT_EQ(t->size(), (Vec2{300, 50}));
}

} // namespace
