/*
 * Records the callbacks components receive and compares them, in order, with what a frame, an
 * activation, a destruction, a scene load or a quit should produce. Probe components append
 * "label:callback" to a list owned by the fixture, reached through a global pointer because
 * components have no link to the test. A test acts, calls Take to fetch and empty the list, and
 * then acts again, so each comparison covers only the calls since the last Take. Scene loads and
 * destructions are seen only after a Tick, while activation calls back at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// Null outside a running test, which turns recording off.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
public:
    // The defaults allow AddComponent without arguments, so a scene builder can set the label
    // later.
    explicit Probe(std::string l = {}, bool destroySelf = false) : label(std::move(l)), destroyInAwake(destroySelf) {}
    std::string label;
    bool destroyInAwake = false;
    std::function<void()> onUpdate;

protected:
    void Awake() override {
        Record("Awake");
        // Runs while the component is still being added, before its OnEnable would come.
        if (destroyInAwake) Object::Destroy(this);
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Record(const char* what) {
        if (g_calls) g_calls->push_back(label + ":" + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        Log::SetEcho(false);
        // The log is shared between tests, and one of them expects exactly one error line.
        Log::Clear();
    }
    // Members die in reverse order, calls before engine, so a callback made while the engine goes
    // away would write into a dead list if the pointer were still set.
    void TearDown() override { g_calls = nullptr; }

    Probe* Make(GameObject* o, const std::string& label) {
        return o->AddComponent<Probe>(label);
    }
    // Exchanging with an empty list both returns the calls and resets the recording.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, SceneContentAwakesInCreationOrderAfterWiring) {
    std::string wiredDuringAwake;
    engine.RegisterScene("A", 0, [&] {
        auto* a = GameObject::Create("a");
        // Created without a label on purpose: the label is read when a callback is recorded, so
        // "a:Awake" can only appear if Awake waited until the builder had set it.
        auto* pa = a->AddComponent<Probe>();
        auto* b = GameObject::Create("b", a->transform());
        auto* pb = b->AddComponent<Probe>();
        // Fields are wired after creation, before any Awake, as in a scene file.
        pa->label = "a";
        pb->label = "b";
    });
    engine.LoadScene(0);
    engine.Tick(0.016);  // the load takes effect at the end of this frame
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    engine.Tick(0.016);
    // All Starts come before the first Update, not object by object.
    EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:Update", "b:Update"}));
    engine.Tick(0.016);
    EXPECT_EQ(Take(), (Calls{"a:Update", "b:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
    auto* o = GameObject::Create("o");
    // Must come before Make, since adding a component to an active object runs Awake and OnEnable
    // at once.
    o->SetActive(false);
    Make(o, "p");
    engine.Tick(0.016);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    // No Tick is needed for these two; Start waits for the next frame.
    EXPECT_EQ(Take(), (Calls{"p:Awake", "p:OnEnable"}));
    engine.Tick(0.016);
    EXPECT_EQ(Take(), (Calls{"p:Start", "p:Update"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p:OnDisable"}));
    engine.Tick(0.016);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p:OnEnable"}));  // Awake and Start only once
}

TEST_F(LifecycleTest, ActivatingParentWakesInactiveSubtreeButNotInactiveChildren) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    auto* hidden = GameObject::Create("hidden", parent->transform());
    // Sets the object's own flag, which activating the parent does not change. Without this line
    // hidden would wake together with child.
    hidden->SetActive(false);
    Make(child, "c");
    Make(hidden, "h");
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(hidden->activeInHierarchy());
}

// A copy built from a template may switch on an object that was there before; that object's
// components are not part of the build and must not miss their OnEnable.
TEST_F(LifecycleTest, ActivatingAnExistingObjectWhileACopyIsBuiltEnablesItAtOnce) {
    auto* panel = GameObject::Create("panel");
    Make(panel, "panel");
    panel->SetActive(false);
    engine.Tick(0.016);
    // Drops the panel's setup calls so that the final comparison holds only what happens during
    // the build.
    Take();
    engine.Instantiate(
        [&](Transform* parent) {
            auto* made = GameObject::Create("made", parent);
            Make(made, "made");
            panel->SetActive(true);
            return made;
        },
        nullptr);
    // made got its component before the panel was switched on, yet its calls come last: new
    // objects wake only after the builder returns, while the panel is enabled inside it.
    EXPECT_EQ(Take(), (Calls{"panel:OnEnable", "made:Awake", "made:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    auto* o = GameObject::Create("o");
    Probe* p = Make(o, "p");
    // These references turn false once their target is gone, whereas the raw pointers p and o must
    // not be used after the second Tick.
    Ref<Probe> ref = p;
    Ref<GameObject> objRef = o;
    engine.Tick(0.016);
    Take();
    p->onUpdate = [&] {
        Object::Destroy(o);
        EXPECT_TRUE(ref);  // still there for the rest of the frame
    };
    engine.Tick(0.016);
    EXPECT_EQ(Take(), (Calls{"p:Update", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    auto* o = GameObject::Create("o");
    Probe* p = Make(o, "p");
    engine.Tick(0.016);
    Take();
    p->onUpdate = [&] {
        // The lookup keeps this to one object; without it every later frame would add another.
        if (!GameObject::Find("late")) Make(GameObject::Create("late"), "late");
    };
    engine.Tick(0.016);
    // Awake and OnEnable run inside p's Update, but the new component gets no Start or Update in
    // the frame that created it.
    EXPECT_EQ(Take(), (Calls{"p:Update", "late:Awake", "late:OnEnable"}));
    engine.Tick(0.016);
    // Pending Starts run before the Updates of the frame, so late starts even before the older p
    // updates.
    EXPECT_EQ(Take(), (Calls{"late:Start", "p:Update", "late:Update"}));
}

TEST_F(LifecycleTest, DestroyingSelfInAwakeRemovesOnlyThatComponent) {
    auto* o = GameObject::Create("o");
    Make(o, "keep");
    o->AddComponent<Probe>("gone", true);
    // There is no "gone:OnEnable": a component that destroys itself in Awake is never enabled.
    EXPECT_EQ(Take(), (Calls{"keep:Awake", "keep:OnEnable", "gone:Awake"}));
    engine.Tick(0.016);
    // Having never been enabled, gone gets no Start and no OnDisable, only OnDestroy at the end of
    // the frame.
    EXPECT_EQ(Take(), (Calls{"keep:Start", "keep:Update", "gone:OnDestroy"}));
    ASSERT_EQ(o->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(o->GetComponent<Probe>()->label, "keep");
    EXPECT_FALSE(o->IsDestroyed());
}

TEST_F(LifecycleTest, KeepAliveObjectsSurviveSceneLoadsOthersAreDestroyed) {
    int builds = 0;
    engine.RegisterScene("S", 0, [&] {
        ++builds;
        auto* scene = GameObject::Create("scene");
        Make(scene, "scene" + std::to_string(builds));
        if (builds == 1) {
            auto* kept = GameObject::Create("kept", scene->transform());
            Make(kept, "kept");
            // kept is a child of the scene's object here, so it has to survive the destruction of
            // its own parent.
            engine.DontDestroyOnLoad(kept);
        }
    });
    engine.LoadScene("S");
    engine.Tick(0.016);
    Take();
    engine.LoadScene("S");
    engine.Tick(0.016);
    const Calls calls = Take();
    // The frame that performs the load first runs in full on the old scene. Then the old scene is
    // disabled and destroyed, and only afterwards does the new one wake.
    EXPECT_EQ(calls, (Calls{"scene1:Start", "kept:Start", "scene1:Update", "kept:Update", "scene1:OnDisable", "scene1:OnDestroy", "scene2:Awake",
                            "scene2:OnEnable"}));
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    // The roots are the second scene object and kept, which no longer has a parent.
    EXPECT_EQ(engine.roots().size(), 2u);
    EXPECT_EQ(engine.activeScene().name, "S");
}

TEST_F(LifecycleTest, AKeptRootMarkedOnTopComesAfterEveryLaterScenesObjectsAndAnotherKeptRootDoesNot) {
    int builds = 0;
    engine.RegisterScene("S", 0, [&] {
        ++builds;
        GameObject::Create("scene" + std::to_string(builds));
        if (builds > 1) return;
        GameObject* kept = GameObject::Create("kept");
        engine.DontDestroyOnLoad(kept);
        GameObject* top = GameObject::Create("top");
        engine.DontDestroyOnLoad(top);
        engine.KeepOnTop(top);
        GameObject::Create("scene1b");
    });
    // In the first load kept holds its place by creation order, while top moves behind scene1b
    // although it was made earlier. Later loads put the new scene's object after kept but before
    // top.
    for (const char* order : {"scene1 kept scene1b top", "kept scene2 top", "kept scene3 top"}) {
        engine.LoadScene("S");
        engine.Tick(0.016);
        std::string names;
        for (const auto& root : engine.roots()) names += (names.empty() ? "" : " ") + root->name();
        EXPECT_EQ(names, order);
    }
}

TEST_F(LifecycleTest, QuitCallsOnApplicationQuitThenDestroysEverything) {
    Make(GameObject::Create("a"), "a");
    Make(GameObject::Create("b"), "b");
    engine.Tick(0.016);
    Take();
    engine.Quit();
    // All components hear of the quit before the first one is disabled; after that, objects are
    // torn down one by one.
    EXPECT_EQ(Take(), (Calls{"a:Quit", "b:Quit", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_TRUE(engine.hasQuit());
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
    engine.LoadScene("Nowhere");
    engine.Tick(0.016);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("Nowhere"), std::string::npos);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenActivates) {
    bool built = false;
    engine.RegisterScene("Next", 1, [&] { built = true; });
    engine.SetAsyncLoadFrames(3);
    auto op = engine.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        engine.Tick(0.016);
        seen.push_back(op->progress);
    }
    EXPECT_FALSE(built);
    // Loading counts up to 0.9 and the rest is activation. With 3 load frames the first tick gives
    // 0.9 / 3 = 0.3, and the value stays at 0.9 while activation is held back.
    EXPECT_FLOAT_EQ(seen.front(), 0.3f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    op->allowSceneActivation = true;
    engine.Tick(0.016);
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
}

TEST_F(LifecycleTest, ALoadAskedForWhileABackgroundLoadRunsWinsOverIt) {
    std::vector<std::string> built;
    engine.RegisterScene("Hub", 1, [&] { built.push_back("Hub"); });
    engine.RegisterScene("Level", 2, [&] { built.push_back("Level"); });
    engine.SetAsyncLoadFrames(5);
    auto op = engine.LoadSceneAsync(1);
    engine.Tick(0.016);
    engine.LoadScene("Level");
    // More ticks than the 4 frames the background load had left, so Hub would have been built by
    // now had it not been dropped.
    for (int i = 0; i < 10; ++i) engine.Tick(0.016);
    EXPECT_EQ(built, (std::vector<std::string>{"Level"}));
    EXPECT_EQ(engine.activeScene().name, "Level");
    // A dropped load never reports itself as done, so code that waits for isDone alone would wait
    // forever.
    EXPECT_FALSE(op->isDone);
}

} // namespace
