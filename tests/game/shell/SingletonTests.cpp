/*
 * Checks the lookup and lifetime of a singleton component, a keep-alive component across scene
 * loads, and the guarded calling of std::function values. The first two run on a real Engine and
 * advance it with Tick before looking at the results of destruction and scene loads. State held
 * per class would outlive a single test, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/shell/DontDestroyOnLoadM.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/SafetyAction.h"

using namespace engine;

namespace {

class SoundBox : public MonoSingleton<SoundBox> {
public:
    static const char* ClassName() { return "SoundBox"; }
};

class SingletonTest : public ::testing::Test {
protected:
    // The engine member already exists here and is still alive in TearDown, because googletest
    // constructs the fixture before SetUp and destroys it after TearDown.
    void SetUp() override { ClassState::ResetAll(); }
    void TearDown() override { ClassState::ResetAll(); }
    Engine engine;
};

TEST_F(SingletonTest, CreatesANamedObjectWhenNoneIsLoadedAndKeepsReturningIt) {
    SoundBox* first = SoundBox::I();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "SoundBox");
    EXPECT_FALSE(first->gameObject()->keepAlive());
    EXPECT_EQ(SoundBox::I(), first);
    // A single root shows that the later call to I() made no second object.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(SingletonTest, ReturnsTheFirstLoadedCopyAndSticksToIt) {
    auto* a = GameObject::Create("a")->AddComponent<SoundBox>();
    GameObject::Create("b")->AddComponent<SoundBox>();
    EXPECT_EQ(SoundBox::I(), a);
    EXPECT_EQ(SoundBox::I(), a);
}

TEST_F(SingletonTest, AfterAnyCopyIsDestroyedItAnswersNothingForGood) {
    auto* a = GameObject::Create("a")->AddComponent<SoundBox>();
    auto* b = GameObject::Create("b")->AddComponent<SoundBox>();
    Ref<SoundBox> registered = a;
    EXPECT_EQ(SoundBox::I(), a);
    Object::Destroy(b);  // not the registered one: the registered one goes too
    engine.Tick(0.016);
    EXPECT_FALSE(registered);
    EXPECT_EQ(SoundBox::I(), nullptr);
    // A fresh copy does not bring the answer back: I() stays null even with c loaded.
    GameObject::Create("c")->AddComponent<SoundBox>();
    EXPECT_EQ(SoundBox::I(), nullptr);
}

TEST_F(SingletonTest, KeepAliveFirstCopySurvivesLaterCopiesLoseOnlyTheComponent) {
    int loads = 0;
    engine.RegisterScene("S", 0, [&] {
        ++loads;
        // The load count goes into the name, so the first load makes Holder1 and the second
        // Holder2, and the checks can tell which load an object came from.
        auto* holder = GameObject::Create("Holder" + std::to_string(loads));
        holder->AddComponent<DontDestroyOnLoadM>();
    });
    engine.LoadScene(0);
    engine.Tick(0.016);
    engine.LoadScene(0);
    engine.Tick(0.016);
    engine.Tick(0.016);
    GameObject* first = GameObject::Find("Holder1");
    GameObject* second = GameObject::Find("Holder2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->keepAlive());
    EXPECT_NE(first->GetComponent<DontDestroyOnLoadM>(), nullptr);
    EXPECT_FALSE(second->keepAlive());
    EXPECT_EQ(second->GetComponent<DontDestroyOnLoadM>(), nullptr);
    // The second holder is an ordinary scene object: the next load takes it away.
    engine.LoadScene(0);
    engine.Tick(0.016);
    EXPECT_EQ(GameObject::Find("Holder2"), nullptr);
    EXPECT_NE(GameObject::Find("Holder1"), nullptr);
}

TEST(SafetyActionTest, InvokesOnlyWhenSet) {
    int calls = 0;
    std::string seen;
    SafetyAction::SafeInvoke(std::function<void()>{});
    SafetyAction::SafeInvoke(std::function<void(int)>{}, 1);
    SafetyAction::SafeInvoke(std::function<void(int, std::string)>{}, 1, std::string("x"));
    SafetyAction::SafeInvoke(std::function<void()>([&] { ++calls; }));
    SafetyAction::SafeInvoke(std::function<void(int)>([&](int v) { calls += v; }), 10);
    SafetyAction::SafeInvoke(std::function<void(int, std::string)>([&](int v, std::string s) {
                                 calls += v;
                                 seen = s;
                             }),
                             100, std::string("two"));
    // 1 + 10 + 100: each set function adds its own digit, so a skipped or doubled call would
    // change the sum.
    EXPECT_EQ(calls, 111);
    EXPECT_EQ(seen, "two");
    // An exception thrown by the called function must reach the caller of SafeInvoke.
    EXPECT_THROW(SafetyAction::SafeInvoke(std::function<void()>([] { throw std::runtime_error("x"); })),
                 std::runtime_error);
}

} // namespace
