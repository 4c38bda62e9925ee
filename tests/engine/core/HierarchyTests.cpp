/*
 * Checks how the transform tree turns local values into world positions, what reparenting and
 * sibling moves change, and which objects the path, tag and type lookups return. Objects come from
 * a static call that takes no engine, yet the fixture's engine finds them, so it has to exist
 * while a test builds its tree. No frame is ticked here: each effect is read straight after the
 * call that causes it. The last test needs no objects and covers the seeded random generator.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

class Marker : public Component {};
class Other : public Component {};

class HierarchyTest : public ::testing::Test {
protected:
    Engine engine;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(HierarchyTest, WorldPositionThroughScaledRotatedParents) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetLocalPosition({100, 50, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    parent->transform()->SetLocalRotationZ(90);
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({10, 0, 0});
    // The parent's scale applies first, then its rotation, then its position: (10, 0) doubles to
    // (20, 0), turns by 90 degrees to (0, 20) and lands at (100, 70).
    ExpectNear(child->transform()->position(), {100, 70, 0});
    child->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {0, 0, 0});
    // The child has no rotation of its own, so the 90 degrees are the parent's, and setting a
    // world position must leave them alone.
    EXPECT_NEAR(child->transform()->rotationZ(), 90.f, 1e-4f);
}

TEST_F(HierarchyTest, ReparentKeepsOrDropsTheWorldPosition) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({300, 0, 0});
    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({-100, 0, 0});
    auto* item = GameObject::Create("item", a->transform());
    item->transform()->SetLocalPosition({10, 20, 0});

    item->transform()->SetParent(b->transform(), true);
    ExpectNear(item->transform()->position(), {310, 20, 0});
    // Keeping the world position means solving for a new local one: 310 - (-100) = 410.
    ExpectNear(item->transform()->localPosition(), {410, 20, 0});

    item->transform()->SetParent(a->transform(), false);
    ExpectNear(item->transform()->localPosition(), {410, 20, 0});
    // Here the local position is kept instead, so the item jumps in the world: 300 + 410 = 710.
    ExpectNear(item->transform()->position(), {710, 20, 0});
    EXPECT_EQ(a->transform()->childCount(), 1);
    EXPECT_EQ(b->transform()->childCount(), 0);
}

TEST_F(HierarchyTest, ParentCannotMoveUnderItsOwnChild) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    // Accepting this would make a cycle, so the call changes nothing: a stays a root and b stays
    // its child.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(HierarchyTest, SiblingOrderAndLookups) {
    auto* root = GameObject::Create("root");
    for (const char* n : {"x", "y", "z"}) GameObject::Create(n, root->transform());
    Transform* t = root->transform();
    // The order goes from x, y, z to z, x, y, and the next move restores it, which is why y ends
    // at index 1.
    t->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(t->GetChild(0)->gameObject()->name(), "z");
    t->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(t->GetChild(2)->gameObject()->name(), "z");
    EXPECT_EQ(t->GetChild(5), nullptr);
    EXPECT_EQ(t->Find("y")->GetSiblingIndex(), 1);

    auto* deep = GameObject::Create("deep", t->Find("y"));
    deep->SetTag("Target");
    EXPECT_EQ(GameObject::Find("root/y/deep"), deep);
    EXPECT_EQ(GameObject::Find("deep"), deep);
    EXPECT_EQ(GameObject::FindWithTag("Target"), deep);
    EXPECT_EQ(deep->Path(), "root/y/deep");

    t->Find("y")->gameObject()->SetActive(false);
    // Global lookups see active objects only; a transform's own lookup sees all.
    EXPECT_EQ(GameObject::Find("root/y/deep"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Target"), nullptr);
    EXPECT_EQ(t->Find("y/deep"), deep->transform());
}

TEST_F(HierarchyTest, FirstLiveComponentOfAType) {
    auto* a = GameObject::Create("a");
    auto* first = a->AddComponent<Marker>();
    auto* b = GameObject::Create("b");
    auto* second = b->AddComponent<Marker>();
    b->AddComponent<Other>();
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), first);
    // The destruction is still pending since no frame runs, but the lookup has to skip the
    // component already.
    Object::Destroy(first);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), second);  // a pending destroy no longer counts
    b->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    // Passing true includes components on inactive objects; first stays excluded because it is
    // being destroyed.
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), second);
    EXPECT_EQ(b->GetComponent<Other>()->GetComponent<Marker>(), second);
}

TEST_F(HierarchyTest, SeededRandomRepeats) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(3, 6);
        // Whole numbers exclude the upper bound, so Range(3, 6) gives 3, 4 or 5, while the float
        // range may return its upper bound.
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        const float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
