#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Edges of a child's rectangle in its parent's local frame.
float LeftOf(const Transform* t) { return t->localPosition().x + t->RectMin().x; }
float TopOf(const Transform* t) { return t->localPosition().y + t->RectMin().y + t->size().y; }

class LayoutGroupTest : public ::testing::Test {
protected:
    template <class Group>
    Group* MakeGroup(const std::string& name, Vec2 size, Transform* parent = nullptr) {
        auto* o = GameObject::Create(name, parent);
        o->transform()->SetSize(size);
        return o->AddComponent<Group>();
    }
    Transform* Item(Component* group, const std::string& name, Vec2 size = {100, 50}) {
        Transform* t = GameObject::Create(name, group->transform())->transform();
        t->SetSize(size);
        return t;
    }
    // The children's left edges, in sibling order.
    static std::vector<float> Lefts(const Transform* group) {
        std::vector<float> out;
        for (int i = 0; i < group->childCount(); ++i) out.push_back(LeftOf(group->GetChild(i)));
        return out;
    }
    static void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " [" << i << "]";
    }

    Engine engine;
};

struct AlignmentCase {
    TextAnchor alignment;
    float left;  // the first child's left edge
    float top;   // the first child's top edge
};

TEST_F(LayoutGroupTest, RowPlacesChildrenByPaddingSpacingAndAlignment) {
    // 500 x 200 row, padding left 10 right 20 top 30 bottom 40, spacing 5, three 100 x 50 children:
    // 310 wide together, 160 to spare across and 80 down.
    const AlignmentCase cases[] = {
        {TextAnchor::UpperLeft, -240, 70},    {TextAnchor::UpperCenter, -160, 70},  {TextAnchor::UpperRight, -80, 70},
        {TextAnchor::MiddleLeft, -240, 30},   {TextAnchor::MiddleCenter, -160, 30}, {TextAnchor::MiddleRight, -80, 30},
        {TextAnchor::LowerLeft, -240, -10},   {TextAnchor::LowerCenter, -160, -10}, {TextAnchor::LowerRight, -80, -10},
    };
    auto* row = MakeGroup<HorizontalLayoutGroup>("Row", {500, 200});
    row->SetPadding({10, 20, 30, 40});
    row->SetSpacing(5);
    for (const char* n : {"a", "b", "c"}) Item(row, n);
    for (const AlignmentCase& c : cases) {
        row->SetChildAlignment(c.alignment);
        for (int i = 0; i < 3; ++i) {
            const Transform* child = row->transform()->GetChild(i);
            EXPECT_NEAR(LeftOf(child), c.left + 105.f * static_cast<float>(i), 1e-3f) << static_cast<int>(c.alignment);
            EXPECT_NEAR(TopOf(child), c.top, 1e-3f) << static_cast<int>(c.alignment);
            EXPECT_EQ(child->size(), (Vec2{100, 50}));
        }
    }
}

TEST_F(LayoutGroupTest, ColumnPlacesChildrenByPaddingSpacingAndAlignment) {
    // 200 x 500 column, the same padding and children: 160 high together, 270 to spare down, 70 across.
    const AlignmentCase cases[] = {
        {TextAnchor::UpperLeft, -90, 220},   {TextAnchor::UpperCenter, -55, 220},  {TextAnchor::UpperRight, -20, 220},
        {TextAnchor::MiddleLeft, -90, 85},   {TextAnchor::MiddleCenter, -55, 85},  {TextAnchor::MiddleRight, -20, 85},
        {TextAnchor::LowerLeft, -90, -50},   {TextAnchor::LowerCenter, -55, -50},  {TextAnchor::LowerRight, -20, -50},
    };
    auto* column = MakeGroup<VerticalLayoutGroup>("Column", {200, 500});
    column->SetPadding({10, 20, 30, 40});
    column->SetSpacing(5);
    for (const char* n : {"a", "b", "c"}) Item(column, n);
    for (const AlignmentCase& c : cases) {
        column->SetChildAlignment(c.alignment);
        for (int i = 0; i < 3; ++i) {
            const Transform* child = column->transform()->GetChild(i);
            EXPECT_NEAR(LeftOf(child), c.left, 1e-3f) << static_cast<int>(c.alignment);
            EXPECT_NEAR(TopOf(child), c.top - 55.f * static_cast<float>(i), 1e-3f) << static_cast<int>(c.alignment);
        }
    }
}

TEST_F(LayoutGroupTest, RowSizesControlledChildrenFromTheirLayoutElements) {
    struct Child {
        float min, preferred, flexible;
    };
    struct Case {
        const char* name;
        float width;
        bool forceExpand;
        std::vector<Child> children;
        std::vector<float> widths;
    };
    // Spacing 10, no padding, upper-left alignment.
    const Case cases[] = {
        {"preferred sizes fit", 500, false, {{-1, 100, -1}, {-1, 100, -1}}, {100, 100}},
        {"flexible shares split the room left", 500, false, {{-1, 100, 0}, {-1, 100, 1}, {-1, 100, 2}}, {100, 160, 220}},
        {"force expand gives each a share", 500, true, {{-1, 100, -1}, {-1, 100, -1}, {-1, 100, -1}}, {160, 160, 160}},
        {"short of preferred: the same way from min", 270, false, {{50, 100, -1}, {50, 100, -1}, {50, 100, -1}},
         {83.3333f, 83.3333f, 83.3333f}},
        {"short of min: min, overflowing", 100, false, {{50, 100, -1}, {50, 100, -1}}, {50, 50}},
        {"preferred below min counts as min", 500, false, {{80, 40, -1}}, {80}},
        {"nothing given: zero", 500, false, {{-1, -1, -1}, {-1, 100, -1}}, {0, 100}},
    };
    for (const Case& c : cases) {
        auto* row = MakeGroup<HorizontalLayoutGroup>(c.name, {c.width, 100});
        row->SetSpacing(10);
        row->SetChildControlSize(true, true);
        row->SetChildForceExpand(c.forceExpand, true);
        for (const Child& wanted : c.children) {
            auto* e = Item(row, "item")->gameObject()->AddComponent<LayoutElement>();
            e->SetMinWidth(wanted.min);
            e->SetPreferredWidth(wanted.preferred);
            e->SetFlexibleWidth(wanted.flexible);
        }
        std::vector<float> widths;
        std::vector<float> lefts;
        float left = -c.width / 2.f;
        for (int i = 0; i < row->transform()->childCount(); ++i) {
            const Transform* t = row->transform()->GetChild(i);
            widths.push_back(t->size().x);
            // Forced to expand across: the whole height.
            EXPECT_EQ(t->size().y, 100.f) << c.name;
            lefts.push_back(left);
            left += c.widths[static_cast<size_t>(i)] + 10.f;
        }
        ExpectFloats(widths, c.widths, c.name);
        ExpectFloats(Lefts(row->transform()), lefts, std::string(c.name) + " lefts");
    }
}

TEST_F(LayoutGroupTest, UncontrolledChildrenKeepTheirSizesAndSitInExpandedSlots) {
    auto* row = MakeGroup<HorizontalLayoutGroup>("Row", {400, 100});
    row->SetChildForceExpand(true, false);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    Item(row, "a", {50, 20});
    Item(row, "b", {100, 60});
    // Each slot is the child's width and an equal share of the 250 to spare (175 and 225); each
    // child is centred in its own slot, and across the row.
    ExpectFloats(Lefts(row->transform()), {-137.5f, 37.5f}, "lefts");
    EXPECT_EQ(row->transform()->GetChild(0)->size(), (Vec2{50, 20}));
    EXPECT_EQ(row->transform()->GetChild(1)->localPosition().y, 0.f);
}

TEST_F(LayoutGroupTest, ReLaysAtOnceWhenChildrenChange) {
    auto* row = MakeGroup<HorizontalLayoutGroup>("Row", {1000, 100});
    row->SetSpacing(10);
    Transform* a = Item(row, "a");
    Transform* b = Item(row, "b");
    Transform* c = Item(row, "c");
    Transform* rowT = row->transform();
    ExpectFloats(Lefts(rowT), {-500, -390, -280}, "built");

    Transform* d = Item(row, "d", {40, 50});
    ExpectFloats(Lefts(rowT), {-500, -390, -280, -170}, "added");
    b->SetSize({200, 50});
    ExpectFloats(Lefts(rowT), {-500, -390, -180, -70}, "resized");

    b->gameObject()->SetActive(false);
    EXPECT_NEAR(LeftOf(c), -390, 1e-3f);
    EXPECT_NEAR(LeftOf(d), -280, 1e-3f);
    b->gameObject()->SetActive(true);
    EXPECT_NEAR(LeftOf(d), -70, 1e-3f);

    d->SetAsFirstSibling();
    ExpectFloats(Lefts(rowT), {-500, -450, -340, -130}, "re-ordered: d, a, b, c");

    auto* ignored = a->gameObject()->AddComponent<LayoutElement>();
    ignored->SetIgnoreLayout(true);
    EXPECT_NEAR(LeftOf(a), -450, 1e-3f);  // left where it was
    EXPECT_NEAR(LeftOf(b), -450, 1e-3f);
    ignored->SetIgnoreLayout(false);
    EXPECT_NEAR(LeftOf(b), -340, 1e-3f);

    Object::Destroy(b->gameObject());
    EXPECT_NEAR(LeftOf(c), -340, 1e-3f);  // gone from the layout from the call on
    engine.Tick(kFrame);
    EXPECT_EQ(rowT->childCount(), 3);
    EXPECT_NEAR(LeftOf(c), -340, 1e-3f);

    auto* elsewhere = GameObject::Create("Elsewhere");
    d->SetParent(elsewhere->transform());
    ExpectFloats(Lefts(rowT), {-500, -390}, "moved out");
    d->SetParent(rowT, false);
    ExpectFloats(Lefts(rowT), {-500, -390, -280}, "moved back in");

    // No wrapper objects: the children are where the scene put them.
    EXPECT_EQ(a->gameObject()->Path(), "Row/a");
    EXPECT_EQ(GameObject::Find("Row/d"), d->gameObject());
}

TEST_F(LayoutGroupTest, ReLaysWhenItsOwnSizeOrSettingsChange) {
    auto* column = MakeGroup<VerticalLayoutGroup>("Column", {200, 400});
    column->SetChildAlignment(TextAnchor::MiddleCenter);
    Transform* a = Item(column, "a");
    EXPECT_NEAR(TopOf(a), 25, 1e-3f);
    column->transform()->SetSize({200, 1000});
    EXPECT_NEAR(TopOf(a), 25, 1e-3f);
    column->transform()->SetPivot({0.5f, 1.f});
    EXPECT_NEAR(TopOf(a), -475, 1e-3f);
    column->SetPadding({0, 0, 100, 0});
    EXPECT_NEAR(TopOf(a), -525, 1e-3f);
    column->SetChildAlignment(TextAnchor::UpperLeft);
    EXPECT_NEAR(TopOf(a), -100, 1e-3f);
    EXPECT_NEAR(LeftOf(a), -100, 1e-3f);

    // A stretched column follows its parent and re-lays in the new size.
    auto* frame = GameObject::Create("Frame");
    frame->transform()->SetSize({200, 400});
    column->transform()->SetParent(frame->transform(), false);
    column->transform()->Stretch({});
    column->SetChildAlignment(TextAnchor::LowerRight);
    EXPECT_NEAR(LeftOf(a), 0, 1e-3f);
    frame->transform()->SetSize({600, 400});
    EXPECT_NEAR(LeftOf(a), 200, 1e-3f);
}

TEST_F(LayoutGroupTest, LaidOutBeforeTheFirstFrameAndOnlyWhileEnabled) {
    HorizontalLayoutGroup* row = nullptr;
    {
        Engine::BuildScope scope(engine);
        row = MakeGroup<HorizontalLayoutGroup>("Row", {1000, 100});
        row->SetSpacing(20);
        Item(row, "a");
        Item(row, "b")->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        Item(row, "c");
        EXPECT_EQ(row->layoutCount(), 0u);
    }
    // Read straight after the build, with no frame run.
    EXPECT_NEAR(LeftOf(row->transform()->Find("c")), -380, 1e-3f);
    EXPECT_EQ(row->transform()->Find("b")->localPosition(), (Vec3{}));

    // An inactive group waits and catches up when activated; LayoutNow works in any state.
    row->gameObject()->SetActive(false);
    Transform* d = Item(row, "d");
    EXPECT_EQ(d->localPosition(), (Vec3{}));
    EXPECT_TRUE(row->dirty());
    row->gameObject()->SetActive(true);
    EXPECT_NEAR(LeftOf(d), -260, 1e-3f);
    row->SetEnabled(false);
    Transform* e = Item(row, "e");
    EXPECT_EQ(e->localPosition(), (Vec3{}));
    row->LayoutNow();
    EXPECT_NEAR(LeftOf(e), -140, 1e-3f);

    // Nothing to do, nothing done: frames do not lay out again.
    row->SetEnabled(true);
    const uint64_t count = row->layoutCount();
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(row->layoutCount(), count);
    EXPECT_FALSE(row->dirty());
}

TEST_F(LayoutGroupTest, LayoutPriorityDecidesBetweenSources) {
    auto* row = MakeGroup<HorizontalLayoutGroup>("Row", {1000, 100});
    row->SetChildControlSize(true, false);
    Transform* item = Item(row, "item");
    auto* low = item->gameObject()->AddComponent<LayoutElement>();
    auto* high = item->gameObject()->AddComponent<LayoutElement>();
    low->SetPreferredWidth(100);
    high->SetPreferredWidth(60);
    high->SetLayoutPriority(2);
    EXPECT_EQ(item->size().x, 60.f);
    high->SetLayoutPriority(1);  // equal priorities: the larger value
    EXPECT_EQ(item->size().x, 100.f);
    high->SetLayoutPriority(2);
    high->SetPreferredWidth(-1);  // gives nothing: the next priority down
    EXPECT_EQ(item->size().x, 100.f);
    high->SetEnabled(false);
    low->SetPreferredWidth(70);
    EXPECT_EQ(item->size().x, 70.f);

    // A group inside is a source of priority 0: a layout element on the same object overrides it,
    // unless its priority is lower.
    Transform* inner = GameObject::Create("Inner", row->transform())->transform();
    auto* innerRow = inner->gameObject()->AddComponent<HorizontalLayoutGroup>();
    innerRow->SetSpacing(10);
    Item(innerRow, "x");
    Item(innerRow, "y");
    EXPECT_EQ(inner->size().x, 210.f);
    auto* override = inner->gameObject()->AddComponent<LayoutElement>();
    // The inner group's least width is its children's (210) too, and the preferred width is never
    // below the least one: the element gives both.
    override->SetMinWidth(0);
    override->SetPreferredWidth(120);
    EXPECT_EQ(inner->size().x, 120.f);
    override->SetLayoutPriority(-1);
    EXPECT_EQ(inner->size().x, 210.f);
    // The inner group's input changes and the outer one hears of it.
    Item(innerRow, "z");
    EXPECT_EQ(inner->size().x, 320.f);
}

TEST_F(LayoutGroupTest, ContentFittingColumnForAScrollView) {
    auto* viewport = GameObject::Create("Viewport");
    viewport->transform()->SetSize({400, 600});
    auto* content = GameObject::Create("Content", viewport->transform());
    Transform* ct = content->transform();
    ct->SetPivot({0.5f, 1.f});
    ct->SetAnchors({0, 1}, {1, 1});
    ct->SetAnchoredPosition({0, 0});
    ct->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({20, 20, 20, 20});
    column->SetSpacing(10);
    column->SetChildControlSize(true, false);
    column->SetChildForceExpand(true, false);
    column->SetFitContent(false, true);
    EXPECT_EQ(ct->size(), (Vec2{400, 40}));
    for (int i = 0; i < 5; ++i) Item(column, "item" + std::to_string(i), {10, 100});
    EXPECT_EQ(ct->size(), (Vec2{400, 580}));
    // The top edge stays at the viewport's top; the content grows downwards.
    EXPECT_EQ(TopOf(ct), 300.f);
    const Transform* last = ct->GetChild(4);
    EXPECT_EQ(last->size(), (Vec2{360, 100}));
    EXPECT_NEAR(TopOf(last), -20.f - 440.f, 1e-3f);  // in the content's frame (pivot at its top)

    // Scrolling moves the content only.
    ct->SetAnchoredPosition({0, 250});
    EXPECT_EQ(TopOf(ct), 550.f);
    EXPECT_NEAR(TopOf(last), -460.f, 1e-3f);
    EXPECT_EQ(ct->size(), (Vec2{400, 580}));

    // A wider viewport: the content follows its anchors and the items the content.
    viewport->transform()->SetSize({800, 600});
    EXPECT_EQ(ct->size(), (Vec2{800, 580}));
    EXPECT_EQ(last->size(), (Vec2{760, 100}));
    EXPECT_EQ(ct->anchoredPosition(), (Vec2{0, 250}));

    // Removing items shrinks it.
    Object::Destroy(ct->GetChild(0)->gameObject());
    EXPECT_EQ(ct->size(), (Vec2{800, 470}));
    column->SetFitContent(true, true);
    // Across, the items ask for nothing of their own (only to expand): the padding.
    EXPECT_EQ(ct->size(), (Vec2{40, 470}));
}

TEST_F(LayoutGroupTest, NestedGroupsFollowEachOther) {
    // A column of rows that fit their items: a taller item in the first row pushes the second down.
    auto* column = MakeGroup<VerticalLayoutGroup>("Column", {600, 600});
    auto* first = MakeGroup<HorizontalLayoutGroup>("First", {0, 0}, column->transform());
    auto* second = MakeGroup<HorizontalLayoutGroup>("Second", {0, 0}, column->transform());
    for (auto* row : {first, second}) {
        row->SetFitContent(true, true);
        Item(row, "a", {50, 50});
        Item(row, "b", {50, 50});
    }
    EXPECT_EQ(first->transform()->size(), (Vec2{100, 50}));
    EXPECT_NEAR(TopOf(second->transform()), 250, 1e-3f);
    Item(first, "tall", {50, 80});
    EXPECT_EQ(first->transform()->size(), (Vec2{150, 80}));
    EXPECT_NEAR(TopOf(second->transform()), 220, 1e-3f);
    EXPECT_NEAR(LeftOf(second->transform()), -300, 1e-3f);

    // Rows that do not fit themselves, sized by a column that controls heights from their input.
    auto* sized = MakeGroup<VerticalLayoutGroup>("Sized", {600, 600});
    sized->SetChildControlSize(false, true);
    auto* row = MakeGroup<HorizontalLayoutGroup>("Row", {300, 10}, sized->transform());
    Item(row, "a", {50, 40});
    EXPECT_EQ(row->transform()->size(), (Vec2{300, 40}));
    Item(row, "b", {50, 90});
    EXPECT_EQ(row->transform()->size(), (Vec2{300, 90}));
}

} // namespace
