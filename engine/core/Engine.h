#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {

// The engine model: owns the object hierarchy, runs the frame loop, the lifecycle calls,
// deferred destruction, routines, scene loading and per-frame services.
//
// One frame (Tick):
//   1. time advances by the frame time
//   2. Start for every active, enabled component that has not started yet (creation order)
//   3. Update for every started component (creation order; components created during the
//      frame wait for the next one)
//   4. routines whose wait is over resume
//   5. frame hooks run (tweens, network polling, the main-thread queue)
//   6. end of frame: deferred destructions, then a pending scene load
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static calls (GameObject::Create, Time, SceneManager...) use.
    static Engine* Current();
    static Engine& Require();

    void Tick(double deltaSeconds);

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent);
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // A kept root that every later scene load puts back above the new scene's objects (drawn over
    // them and tapped first), such as an overlay of an outside service.
    void KeepOnTop(GameObject* root);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // Every live component in creation order.
    std::vector<Component*> AllComponents() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->IsDestroyPending() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->IsDestroyPending() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // While a build scope is open, new components wait; when the outermost scope closes they
    // get Awake and OnEnable in creation order, so scene content can wire fields first.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
        size_t start_ = 0;
    };
    bool building() const { return buildDepth_ > 0; }

    // Copies of a template: the function builds the object under the parent; its components
    // get Awake after it returns, as with scene content.
    GameObject* Instantiate(const std::function<GameObject*(Transform* parent)>& prefab, Transform* parent);

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    SceneInfo activeScene() const { return active_; }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int BuildIndexOf(const std::string& name) const;
    // Frames an asynchronous load takes to reach 0.9 (scene content builds instantly).
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }

    // Per-frame services, run after routines. Returns an id for RemoveFrameHook.
    int AddFrameHook(std::function<void(float deltaTime)> hook);
    // Runs just before a scene replaces the active one (the platform waits there for pending writes).
    void SetBeforeSceneLoad(std::function<void()> hook) { beforeSceneLoad_ = std::move(hook); }
    void RemoveFrameHook(int id);

    // Quit: OnApplicationQuit for every live component, then everything is destroyed.
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }

    // Routines (used by Component).
    CoroutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(CoroutineId id);
    void StopRoutinesOf(const Component* owner);
    size_t RunningRoutineCount() const;

    // Lifecycle plumbing (used by GameObject and Component).
    void OnComponentAttached(Component* component);
    void OnActiveChanged(GameObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* component);

private:
    friend struct NestedRoutine;
    friend class Transform;
    friend class GameObject;
    struct RoutineEntry {
        uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle{};
        bool stopped = false;
        bool running = false;
        // The nested routine this one waits for; stopping this one ends that one too.
        uint64_t awaiting = 0;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void ActivateTree(GameObject* object);
    void DeactivateTree(GameObject* object);
    void AwakeAndEnable(Component* c);
    void RunStarts();
    void RunUpdates();
    void ResumeRoutines();
    void EndOfFrame();
    void ProcessDestroyQueue();
    void DestroyNow(Object* object);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CollectDisable(GameObject* object);
    void CollectOnDestroy(GameObject* object);
    void Unregister(Component* component);
    // A component freed with its object without the teardown: marked gone and forgotten.
    void DropUnfinished(Component* component);
    void DetachFromParent(GameObject* object);
    void PerformSceneLoad(int buildIndex);
    void Step(RoutineEntry& entry);
    void FinishRoutine(RoutineEntry& entry);
    void CompactRoutines();

    double time_ = 0.0;
    float deltaTime_ = 0.f;
    uint64_t frameCount_ = 0;
    uint64_t nextRoutineId_ = 1;
    int buildDepth_ = 0;
    int nextSceneHandle_ = 1;
    int currentSceneHandle_ = 1;
    int asyncLoadFrames_ = 3;
    int nextHookId_ = 1;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
    bool inRoutinePass_ = false;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::weak_ptr<GameObject>> onTop_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingAwake_;
    // Weak, so that an entry whose object went with an earlier one (its parent, its owner) reads as gone.
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::map<int, std::function<void(float)>> hooks_;
    std::function<void()> beforeSceneLoad_;

    std::map<int, SceneEntry> scenes_;
    SceneInfo active_;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> asyncOp_;
    int asyncTarget_ = -1;
    int asyncFramesDone_ = 0;
    Engine* previous_ = nullptr;
};

} // namespace engine
