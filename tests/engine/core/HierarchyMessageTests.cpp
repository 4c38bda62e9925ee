#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Records the hierarchy messages its object gets.
class Listener : public Component {
public:
    std::vector<std::string> heard;

protected:
    void OnTransformChildrenChanged() override { heard.push_back("children"); }
    void OnRectTransformDimensionsChange() override { heard.push_back("rect"); }
    void OnChildRectTransformDimensionsChange() override { heard.push_back("childRect"); }
};

class HierarchyMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = GameObject::Create("Parent");
        listener = parent->AddComponent<Listener>();
    }
    // What was heard since the last call.
    std::vector<std::string> Heard() {
        auto out = listener->heard;
        listener->heard.clear();
        return out;
    }
    using Messages = std::vector<std::string>;

    Engine engine;
    GameObject* parent = nullptr;
    Listener* listener = nullptr;
};

TEST_F(HierarchyMessageTest, ChildrenChangesArriveAtOnce) {
    auto* a = GameObject::Create("a", parent->transform());
    EXPECT_EQ(Heard(), Messages{"children"});
    auto* b = GameObject::Create("b", parent->transform());
    Heard();
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(Heard(), Messages{"children"});
    b->transform()->SetAsFirstSibling();  // already first: nothing moved
    EXPECT_EQ(Heard(), Messages{});
    a->SetActive(false);
    EXPECT_EQ(Heard(), Messages{"children"});
    a->SetActive(false);
    EXPECT_EQ(Heard(), Messages{});
    a->SetActive(true);
    EXPECT_EQ(Heard(), Messages{"children"});

    auto* elsewhere = GameObject::Create("Elsewhere");
    a->transform()->SetParent(elsewhere->transform());
    EXPECT_EQ(Heard(), Messages{"children"});
    a->transform()->SetParent(parent->transform());
    EXPECT_EQ(Heard(), Messages{"children"});

    // A destroyed child counts as gone from the call on, and again when it leaves at the end of the frame.
    Object::Destroy(b);
    EXPECT_EQ(Heard(), Messages{"children"});
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Heard(), Messages{"children"});
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(HierarchyMessageTest, RectangleChangesGoToTheObjectAndItsParent) {
    auto* child = GameObject::Create("child", parent->transform());
    auto* own = child->AddComponent<Listener>();
    Heard();
    child->transform()->SetSize({10, 10});
    EXPECT_EQ(Heard(), Messages{"childRect"});
    EXPECT_EQ(own->heard, Messages{"rect"});
    child->transform()->SetSize({10, 10});  // the same size: nothing
    child->transform()->SetPivot({0, 0});
    EXPECT_EQ(Heard(), Messages{"childRect"});
    // Positions, scales and rotations are no rectangle change.
    child->transform()->SetLocalPosition({5, 5, 0});
    child->transform()->SetAnchoredPosition({1, 2});
    child->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(Heard(), Messages{});

    // A stretched child follows its parent: it hears of its own new size, and the parent hears
    // only of its own (not of the child's, which it caused).
    child->transform()->Stretch({});
    own->heard.clear();
    Heard();
    parent->transform()->SetSize({300, 300});
    EXPECT_EQ(Heard(), Messages{"rect"});
    EXPECT_EQ(own->heard, Messages{"rect"});
    EXPECT_EQ(child->transform()->size(), (Vec2{300, 300}));
}

TEST_F(HierarchyMessageTest, OnlyEnabledActiveComponentsHear) {
    listener->SetEnabled(false);
    GameObject::Create("a", parent->transform());
    parent->transform()->SetSize({1, 1});
    EXPECT_EQ(Heard(), Messages{});
    listener->SetEnabled(true);
    parent->SetActive(false);
    GameObject::Create("b", parent->transform());
    EXPECT_EQ(Heard(), Messages{});
    parent->SetActive(true);
    GameObject::Create("c", parent->transform());
    EXPECT_EQ(Heard(), Messages{"children"});

    // Inside a build scope components wait for their OnEnable, and hear nothing until then.
    GameObject* built = nullptr;
    Listener* waiting = nullptr;
    {
        Engine::BuildScope scope(engine);
        built = GameObject::Create("Built");
        waiting = built->AddComponent<Listener>();
        GameObject::Create("child", built->transform());
        EXPECT_EQ(waiting->heard, Messages{});
    }
    GameObject::Create("later", built->transform());
    EXPECT_EQ(waiting->heard, Messages{"children"});
}

} // namespace
