#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// Counts OnDestroy per label and can run an action from its own OnDestroy.
class Mortal : public Component {
public:
    explicit Mortal(std::map<std::string, int>& deaths, std::string label) : deaths_(deaths), label_(std::move(label)) {}
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        ++deaths_[label_];
        if (onDestroy) onDestroy();
    }

private:
    std::map<std::string, int>& deaths_;
    std::string label_;
};

class DestructionOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    Engine engine;
    std::map<std::string, int> deaths;
};

// Several destructions queued in one frame, where an earlier one takes a later one's object
// with it. The later entries must read as gone, not reach freed memory (run under ASan).
TEST_F(DestructionOrderTest, QueuedDestructionsWhoseTargetWentWithAnEarlierOne) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* child, Component* childComponent)> destroy;
    };
    const Case cases[] = {
        {"parent then child", [](GameObject* p, GameObject* c, Component*) {
             Object::Destroy(p);
             Object::Destroy(c);
         }},
        {"parent then a component of the child", [](GameObject* p, GameObject*, Component* cc) {
             Object::Destroy(p);
             Object::Destroy(cc);
         }},
        {"object then its own component", [](GameObject*, GameObject* c, Component* cc) {
             Object::Destroy(c);
             Object::Destroy(cc);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        deaths.clear();
        auto* parent = GameObject::Create("parent");
        parent->AddComponent<Mortal>(deaths, "parent");
        auto* child = GameObject::Create("child", parent->transform());
        auto* childComponent = child->AddComponent<Mortal>(deaths, "child");
        engine.Tick(0.016);
        tc.destroy(parent, child, childComponent);
        engine.Tick(0.016);
        EXPECT_EQ(deaths["child"], 1);
        if (std::string(tc.name) != "object then its own component") {
            EXPECT_EQ(deaths["parent"], 1);
            EXPECT_TRUE(engine.roots().empty());
        } else {
            EXPECT_EQ(parent->transform()->childCount(), 0);
            Object::Destroy(parent);
            engine.Tick(0.016);
        }
    }
}

// A singleton's destruction handler removes the registered copy, which may sit on an object that
// goes in the same frame, or under the object being destroyed.
TEST_F(DestructionOrderTest, DestroyCalledFromOnDestroyOnAnObjectThatGoesInTheSameFrame) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* under = GameObject::Create("under", a->transform());
    auto* ma = a->AddComponent<Mortal>(deaths, "a");
    auto* mb = b->AddComponent<Mortal>(deaths, "b");
    under->AddComponent<Mortal>(deaths, "under");
    ma->onDestroy = [&] {
        Object::Destroy(mb);
        Object::Destroy(under);
    };
    engine.Tick(0.016);
    Object::Destroy(a);
    Object::Destroy(b);
    engine.Tick(0.016);
    EXPECT_EQ(deaths, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"under", 1}}));
    EXPECT_TRUE(engine.roots().empty());
}

} // namespace

namespace {

// A component attached to an object while that object is being torn down must not stay
// registered with the engine after the object is freed.
TEST_F(DestructionOrderTest, ComponentAddedDuringItsObjectsTearDownGoesWithTheObject) {
    auto* o = GameObject::Create("o");
    auto* m = o->AddComponent<Mortal>(deaths, "first");
    Ref<Mortal> late;
    m->onDestroy = [&] { late = o->AddComponent<Mortal>(deaths, "late"); };
    engine.Tick(0.016);
    Object::Destroy(o);
    engine.Tick(0.016);
    EXPECT_FALSE(late);
    EXPECT_TRUE(engine.AllComponents().empty());
    engine.Tick(0.016);  // the frame walk must not reach the freed component
    EXPECT_EQ(deaths["first"], 1);
}

} // namespace

namespace {

TEST_F(DestructionOrderTest, ComponentAddedToAnObjectAlreadyDestroyedIsBornGone) {
    auto* o = GameObject::Create("o");
    const auto held = std::static_pointer_cast<GameObject>(o->shared_from_this());
    Object::Destroy(o);
    engine.Tick(0.016);
    ASSERT_TRUE(held->IsDestroyed());
    Ref<Mortal> late = held->AddComponent<Mortal>(deaths, "late");
    EXPECT_FALSE(late);
    EXPECT_TRUE(engine.AllComponents().empty());
    engine.Tick(0.016);
    EXPECT_TRUE(deaths.empty());
}

} // namespace

namespace {

// Built under a parent that is already gone: it goes with the parent, and the frame walk
// must not reach it afterwards.
TEST_F(DestructionOrderTest, ObjectCreatedUnderAParentAlreadyDestroyedLeavesNothingBehind) {
    auto* parent = GameObject::Create("parent");
    auto held = std::static_pointer_cast<GameObject>(parent->shared_from_this());
    Object::Destroy(parent);
    engine.Tick(0.016);
    auto* child = GameObject::Create("child", held->transform());
    Ref<Mortal> orphan = child->AddComponent<Mortal>(deaths, "orphan");
    held.reset();  // the parent, and the child with it, are freed now
    EXPECT_FALSE(orphan);
    EXPECT_TRUE(engine.AllComponents().empty());
    engine.Tick(0.016);
    engine.Tick(0.016);
}

// Engines that end out of the order they started in (a test's fixture and one it makes itself) must leave
// no ended engine as the current one.
TEST(EngineCurrentTest, TheCurrentEngineIsNeverOneThatHasEnded) {
    EXPECT_EQ(Engine::Current(), nullptr);
    {
        auto first = std::make_unique<Engine>();
        auto second = std::make_unique<Engine>();
        EXPECT_EQ(Engine::Current(), second.get());
        first.reset();
        EXPECT_EQ(Engine::Current(), second.get());
        second.reset();
        EXPECT_EQ(Engine::Current(), nullptr);
    }
    {
        auto first = std::make_unique<Engine>();
        auto second = std::make_unique<Engine>();
        auto third = std::make_unique<Engine>();
        second.reset();
        third.reset();
        EXPECT_EQ(Engine::Current(), first.get());
        first.reset();
        EXPECT_EQ(Engine::Current(), nullptr);
    }
}

} // namespace
