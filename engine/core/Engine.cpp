/*
 * Runs the game frame by frame and owns the tree of objects, the scenes and the routines. Tick
 * calls Start, Update, waiting routines and frame hooks in that order, then EndOfFrame carries out
 * what was put off: queued destruction and scene loads. Root objects are owned by roots_ and
 * children by their parents, while components_ holds plain pointers that Unregister turns to null.
 * Callbacks can change almost any list here, so the loops that call them mostly walk copies.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// Visits a parent before its children. The children are copied after `f` has run, so those that
// `f` adds are visited too, and the copy keeps each one alive during the walk.
template <class F>
void ForEachInTree(GameObject* root, F&& f) {
    f(root);
    const auto children = root->children();
    for (const auto& child : children) ForEachInTree(child.get(), f);
}
} // namespace

// The newest engine becomes the current one and remembers the one before it, which makes a linked
// list through previous_.
Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // Quit has already destroyed the objects if it ran. Otherwise they are destroyed here, without
    // OnApplicationQuit.
    if (!hasQuit_) {
        const auto roots = roots_;
        for (const auto& r : roots) DestroyObjectNow(r.get());
        ProcessDestroyQueue();
    }
    // A coroutine handle does not free its frame by itself, so the frames still left are destroyed
    // by hand.
    for (auto& entry : routines_)
        if (entry->handle) entry->handle.destroy();
    routines_.clear();
    roots_.clear();
    // Engines need not end in the reverse order of their start: unlink this one wherever it stands, or a
    // newer engine would hand a dangling pointer back as the current one.
    if (g_current == this) {
        g_current = previous_;
    } else {
        // With engines A, B and C started in that order, ending B first makes C's previous_ point
        // to A.
        for (Engine* e = g_current; e; e = e->previous_)
            if (e->previous_ == this) {
                e->previous_ = previous_;
                break;
            }
    }
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Require() {
    if (!g_current) {
        std::fputs("lumivex: engine call with no engine running\n", stderr);
        std::abort();
    }
    return *g_current;
}

// ---- frame loop -----------------------------------------------------------------------

void Engine::Tick(double deltaSeconds) {
    if (hasQuit_) return;
    deltaTime_ = static_cast<float>(deltaSeconds);
    time_ += deltaSeconds;
    // Counted up before anything runs: a routine that suspends during this frame records this
    // number, and ResumeRoutines then leaves it for the next frame.
    ++frameCount_;
    RunStarts();
    RunUpdates();
    ResumeRoutines();
    // Only the ids are copied, and each is looked up again, so a hook removed by an earlier one is
    // not called and a hook added now waits for the next frame.
    std::vector<int> ids;
    ids.reserve(hooks_.size());
    for (const auto& [id, hook] : hooks_) ids.push_back(id);
    for (int id : ids) {
        auto it = hooks_.find(id);
        if (it != hooks_.end()) {
            auto hook = it->second;  // a hook may remove itself
            hook(deltaTime_);
        }
    }
    EndOfFrame();
    if (quitRequested_) Quit();
}

void Engine::RunStarts() {
    // A component attached during this pass is not in the copy. It gets its Start next frame, and
    // RunUpdates passes over it until then.
    const auto snapshot = components_;
    for (Component* c : snapshot) {
        if (!c || c->IsDestroyPending() || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunUpdates() {
    const auto snapshot = components_;
    for (Component* c : snapshot) {
        if (!c || c->IsDestroyPending() || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

void Engine::EndOfFrame() {
    ProcessDestroyQueue();
    if (asyncOp_) {
        ++asyncFramesDone_;
        // Nothing loads in the background: progress only counts frames up to 0.9. With
        // asyncLoadFrames_ at 3 it reads about 0.3, 0.6 and 0.9, then waits there for
        // allowSceneActivation.
        asyncOp_->progress = std::min(0.9f, 0.9f * static_cast<float>(asyncFramesDone_) / static_cast<float>(asyncLoadFrames_));
        if (asyncOp_->progress >= 0.9f && asyncOp_->allowSceneActivation) {
            // Moved out before the load, so that a LoadSceneAsync call from the new scene can
            // store its own operation, while `op` can still be marked done afterwards.
            auto op = std::move(asyncOp_);
            asyncOp_.reset();
            PerformSceneLoad(asyncTarget_);
            op->progress = 1.f;
            op->isDone = true;
        }
    }
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before the load, so a LoadScene call made while the new scene is built stays
        // pending for the next frame.
        pendingLoad_ = -1;
        // The newest request wins: a background load asked for by the scene now being replaced
        // must not take over from the scene that replaces it.
        asyncOp_.reset();
        PerformSceneLoad(index);
    }
    ProcessDestroyQueue();
    // Unregister leaves nulls behind; they are swept out here, once the frame's callbacks are
    // over.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    CompactRoutines();
}

int Engine::AddFrameHook(std::function<void(float)> hook) {
    const int id = nextHookId_++;
    hooks_[id] = std::move(hook);
    return id;
}

void Engine::RemoveFrameHook(int id) { hooks_.erase(id); }

void Engine::Quit() {
    if (hasQuit_) return;
    const auto snapshot = components_;
    // Every awoken component hears of the quit, even on an inactive object, while the whole tree
    // still stands. Destruction starts only after that, and takes kept objects too.
    for (Component* c : snapshot)
        if (c && !c->IsDestroyed() && c->awoken_) c->OnApplicationQuit();
    const auto roots = roots_;
    for (const auto& r : roots) DestroyObjectNow(r.get());
    ProcessDestroyQueue();
    hasQuit_ = true;
}

// ---- objects ----------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    // The new object is owned by its parent's list, or by roots_ without a parent; the pointer
    // returned is only a view of it.
    auto object = std::make_shared<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent->gameObject();
        raw->parent_->children_.push_back(std::move(object));
        raw->parent_->NotifyChildrenChanged();
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

std::vector<Component*> Engine::AllComponents() const {
    std::vector<Component*> out;
    for (Component* c : components_)
        if (c && !c->IsDestroyed()) out.push_back(c);
    return out;
}

void Engine::Destroy(Object* object) {
    // Destroying twice before the frame ends queues the object once.
    if (!object || object->IsDestroyPending()) return;
    object->destroyPending_ = true;
    // Held weakly: if the object is freed with its parent before the queue is worked through, its
    // entry simply no longer locks.
    destroyQueue_.push_back(object->weak_from_this());
    // A child on its way out no longer counts for its parent (layout groups skip it from now on).
    if (auto* go = dynamic_cast<GameObject*>(object))
        if (go->parent_ && !go->parent_->IsDestroyPending()) go->parent_->NotifyChildrenChanged();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (object) object->keepAlive_ = true;
}

void Engine::OnComponentAttached(Component* c) {
    // An object already torn down takes no new life: the component dies with it unregistered.
    if (c->owner_->IsDestroyed()) {
        c->destroyPending_ = true;
        c->destroyed_ = true;
        return;
    }
    components_.push_back(c);
    // While content is being built, Awake waits for the outermost BuildScope to end, so it sees
    // the finished tree. Outside a build an active object's component wakes at once, inside this
    // call.
    if (building()) {
        pendingAwake_.push_back(c);
    } else if (c->owner_->activeInHierarchy()) {
        AwakeAndEnable(c);
    }
}

void Engine::AwakeAndEnable(Component* c) {
    if (c->IsDestroyPending() || !c->owner_) return;
    if (!c->awoken_) {
        // Set before the call, so that a change made inside Awake that leads back here cannot run
        // Awake a second time.
        c->awoken_ = true;
        c->Awake();
    }
    // Checked afresh after Awake, which may have disabled, destroyed or deactivated the component.
    // A disabled one therefore gets Awake now and OnEnable only once it is enabled.
    // onEnableCalled_ pairs each OnEnable with one OnDisable.
    if (c->enabled_ && !c->onEnableCalled_ && !c->IsDestroyPending() && c->owner_ && c->owner_->activeInHierarchy()) {
        c->onEnableCalled_ = true;
        c->OnEnable();
    }
}

void Engine::OnActiveChanged(GameObject* object, bool nowActive) {
    if (nowActive) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
}

void Engine::ActivateTree(GameObject* object) {
    // An object switched on under an inactive parent stays asleep until the parent's own
    // activation walks down to it.
    if (!object->activeInHierarchy()) return;
    const auto components = object->components_;
    for (const auto& c : components) {
        // Components of the content being built wait for the end of the build; others, already
        // there before it, wake now or would never get their OnEnable.
        if (building() && std::find(pendingAwake_.begin(), pendingAwake_.end(), c.get()) != pendingAwake_.end()) continue;
        AwakeAndEnable(c.get());
    }
    const auto children = object->children_;
    for (const auto& child : children)
        if (child->activeSelf()) ActivateTree(child.get());
}

void Engine::DeactivateTree(GameObject* object) {
    const auto components = object->components_;
    for (const auto& c : components) {
        if (c->onEnableCalled_) {
            // Cleared before the call, so a nested deactivation does not send OnDisable again.
            // awoken_ stays set: the next activation brings OnEnable without Awake.
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
        StopRoutinesOf(c.get());
    }
    const auto children = object->children_;
    // A child switched off by itself is passed over, as it went through this when it was switched
    // off.
    for (const auto& child : children)
        if (child->activeSelf()) DeactivateTree(child.get());
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (!c->owner_ || !c->owner_->activeInHierarchy() || c->IsDestroyPending()) return;
    if (c->enabled_) {
        // Still waiting for its Awake: the end of the build calls it and reads the new flag then.
        if (building() && !c->awoken_) return;
        AwakeAndEnable(c);
    } else if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine), start_(engine.pendingAwake_.size()) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Nested scopes only count down; the outermost one wakes everything, in the order the
    // components were attached.
    if (--engine_.buildDepth_ > 0) return;
    // Taken out first, because an Awake may instantiate more content, whose own scope fills
    // pendingAwake_ again.
    const auto pending = std::move(engine_.pendingAwake_);
    engine_.pendingAwake_.clear();
    // Null marks a component unregistered during the build. One on an inactive object is left for
    // ActivateTree to wake later.
    for (Component* c : pending)
        if (c && c->owner_ && c->owner_->activeInHierarchy()) engine_.AwakeAndEnable(c);
}

GameObject* Engine::Instantiate(const std::function<GameObject*(Transform*)>& prefab, Transform* parent) {
    GameObject* made = nullptr;
    {
        BuildScope scope(*this);
        made = prefab(parent);
    }
    return made;
}

// ---- destruction ------------------------------------------------------------------------

void Engine::ProcessDestroyQueue() {
    // OnDisable and OnDestroy may queue further objects, so batches are taken until none is left.
    while (!destroyQueue_.empty()) {
        const auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const auto& weak : batch)
            if (const auto o = weak.lock()) DestroyNow(o.get());
    }
}

void Engine::DestroyNow(Object* object) {
    if (object->destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void Engine::DestroyObjectNow(GameObject* object) {
    if (object->destroyed_) return;
    // DetachFromParent drops the owner's reference, which may be the last one; this keeps the
    // object alive to the end of the call.
    const auto keep = object->shared_from_this();
    object->destroyPending_ = true;
    // OnDisable goes through the whole tree before the first OnDestroy, so components shut down
    // while their neighbours still exist. An inactive object has had its OnDisable already.
    if (object->activeInHierarchy()) CollectDisable(object);
    CollectOnDestroy(object);
    DetachFromParent(object);
}

void Engine::CollectDisable(GameObject* object) {
    ForEachInTree(object, [this](GameObject* o) {
        const auto components = o->components_;
        for (const auto& c : components) {
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            StopRoutinesOf(c.get());
        }
    });
}

void Engine::CollectOnDestroy(GameObject* object) {
    ForEachInTree(object, [this](GameObject* o) {
        o->destroyPending_ = true;
        // Repeats for components that an OnDestroy attached to this same object meanwhile, so none
        // stays registered after the object is freed.
        for (bool again = true; again;) {
            again = false;
            const auto components = o->components_;
            for (const auto& c : components) {
                if (c->destroyed_) continue;
                again = true;
                StopRoutinesOf(c.get());
                c->destroyPending_ = true;
                if (c->awoken_) {
                    // Catches a component enabled after the OnDisable pass, for example by another
                    // one's OnDestroy.
                    if (c->onEnableCalled_) {
                        c->onEnableCalled_ = false;
                        c->OnDisable();
                    }
                    c->OnDestroy();
                }
                c->destroyed_ = true;
                Unregister(c.get());
            }
        }
        // Children are not taken out of their parent's list one by one: they are marked here and
        // released along with the object that DetachFromParent removes.
        o->destroyed_ = true;
    });
}

void Engine::DestroyComponentNow(Component* c) {
    // The erase below removes the owner's reference to the component, so one is held here until
    // the end.
    const auto keep = c->shared_from_this();
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    Unregister(c);
    if (GameObject* owner = c->owner_) {
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
}

void Engine::Unregister(Component* c) {
    // Replaced with null instead of erased, so the other entries keep their places until
    // EndOfFrame compacts the list.
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    std::replace(pendingAwake_.begin(), pendingAwake_.end(), c, static_cast<Component*>(nullptr));
}

// Takes a component out of service without OnDisable or OnDestroy, unlike DestroyComponentNow, and
// leaves the owner's list as it is.
void Engine::DropUnfinished(Component* c) {
    if (c->destroyed_) return;
    StopRoutinesOf(c);
    c->destroyPending_ = true;
    c->destroyed_ = true;
    Unregister(c);
}

void Engine::DetachFromParent(GameObject* object) {
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    list.erase(std::remove_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; }), list.end());
    // A parent that is itself being destroyed is not told.
    if (object->parent_ && !object->parent_->IsDestroyPending()) object->parent_->NotifyChildrenChanged();
}

// ---- scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    // Registering an index again replaces the scene it had.
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

int Engine::BuildIndexOf(const std::string& name) const {
    for (const auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return -1;
}

void Engine::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // Only noted: the scene changes in EndOfFrame, so the caller's frame runs to its end. Of
    // several requests in one frame the last counts, and an unknown name leaves an earlier request
    // standing.
    pendingLoad_ = index;
}

void Engine::LoadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it has not been registered");
        return;
    }
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it has not been registered");
        return nullptr;
    }
    // Takes the place of an operation still under way and starts the frame count again.
    asyncOp_ = std::make_shared<AsyncOperation>();
    asyncTarget_ = buildIndex;
    asyncFramesDone_ = 0;
    return asyncOp_;
}

void Engine::PerformSceneLoad(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    // Called while the old scene is still whole.
    if (beforeSceneLoad_) beforeSceneLoad_();
    // Kept objects that sit under scene objects move to the top so they outlive their parents.
    const auto roots = roots_;
    for (const auto& root : roots) {
        if (root->keepAlive()) continue;
        // Collected first and moved afterwards, so the walk does not go through a tree that is
        // being rearranged. An object whose parent is kept as well stays under it.
        std::vector<GameObject*> kept;
        ForEachInTree(root.get(), [&](GameObject* o) {
            if (o != root.get() && o->keepAlive_) kept.push_back(o);
        });
        for (GameObject* k : kept)
            if (!k->parent_ || !k->parent_->keepAlive()) k->transform()->SetParent(nullptr, true);
    }
    // Copied again, because the step above may have added roots and each destruction removes one
    // from roots_.
    const auto unload = roots_;
    for (const auto& root : unload)
        if (!root->keepAlive()) DestroyObjectNow(root.get());
    // Works off what the old scene's OnDestroy calls queued, before the new scene is built.
    ProcessDestroyQueue();

    active_ = SceneInfo{it->second.name, buildIndex};
    // A copy, since the builder may register scenes itself and replace the entry it came from.
    const SceneBuilder builder = it->second.builder;
    {
        BuildScope scope(*this);
        if (builder) builder();
    }
    std::erase_if(onTop_, [](const std::weak_ptr<GameObject>& w) { return w.expired(); });
    // Moved to the end one after another, so these roots come after the new scene's and keep the
    // order in which they were given to KeepOnTop. One that now has a parent is not in roots_ and
    // is skipped.
    for (const auto& weak : onTop_) {
        const auto top = weak.lock();
        const auto at = std::find(roots_.begin(), roots_.end(), top);
        if (at == roots_.end()) continue;
        roots_.erase(at);
        roots_.push_back(top);
    }
}

void Engine::KeepOnTop(GameObject* root) {
    if (!root) return;
    // An object that is not a root at this moment is ignored. The order itself changes only at the
    // next scene load.
    for (const auto& r : roots_)
        if (r.get() == root) onTop_.push_back(r);
}

// ---- routines ---------------------------------------------------------------------------

CoroutineId Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->handle = handle;
    RoutineEntry* raw = entry.get();
    // Listed before its first step, so the routine can be found when it stops itself or awaits
    // another. The entry has its own allocation, so `raw` stays valid when further routines make
    // the list grow.
    routines_.push_back(std::move(entry));
    Step(*raw);
    return CoroutineId{raw->id};
}

void Engine::Step(RoutineEntry& entry) {
    // A coroutine's frame must not be destroyed while it executes. With this flag set, a stop only
    // marks the entry, and the frame is destroyed below once control is back.
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done()) {
        // An exception ends only its own routine and is logged here. The routine has still reached
        // final_suspend, so one that awaits it goes on.
        if (auto error = entry.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine ended by an error: ") + e.what());
            } catch (...) {
                Log::Error("Routine ended by an error");
            }
        }
        FinishRoutine(entry);
    } else if (entry.stopped) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void Engine::FinishRoutine(RoutineEntry& entry) {
    entry.stopped = true;
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void Engine::ResumeRoutines() {
    // Holds CompactRoutines back, because the snapshot points straight into the entries. Routines
    // started during the pass are not in it and have already run to their first wait.
    inRoutinePass_ = true;
    std::vector<RoutineEntry*> snapshot;
    snapshot.reserve(routines_.size());
    for (auto& e : routines_) snapshot.push_back(e.get());
    for (RoutineEntry* entry : snapshot) {
        if (entry->stopped || entry->running || !entry->handle) continue;
        auto& promise = entry->handle.promise();
        // Suspended in this very frame, for instance by a start from Update: its wait begins to
        // count from the next one.
        if (promise.suspendedAtFrame >= frameCount_) continue;
        if (promise.ready && !promise.ready()) continue;
        if (entry->stopped || !entry->handle) continue;  // the check itself may stop it
        Step(*entry);
    }
    inRoutinePass_ = false;
    CompactRoutines();
}

void Engine::StopRoutine(CoroutineId id) {
    uint64_t awaiting = 0;
    for (auto& entry : routines_) {
        if (entry->id != id.value || entry->stopped) continue;
        entry->stopped = true;
        // Stopping a routine also stops the nested one it waits for, and so on down the chain. If
        // that one has already ended, its id matches no live entry and nothing happens.
        awaiting = entry->awaiting;
        if (!entry->running && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
    if (awaiting) StopRoutine(CoroutineId{awaiting});
}

void Engine::StopRoutinesOf(const Component* owner) {
    // No need to follow `awaiting` here: a nested routine is started with its parent's owner and
    // so matches by itself.
    for (auto& entry : routines_) {
        if (entry->owner != owner) continue;
        entry->stopped = true;
        if (!entry->running && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    // A nested routine counts as well as the one awaiting it.
    for (const auto& entry : routines_)
        if (!entry->stopped) ++n;
    return n;
}

void Engine::CompactRoutines() {
    if (inRoutinePass_) return;
    // Only entries whose frame is gone may leave; a stopped routine that is still executing is
    // needed by Step until it returns.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->stopped && !e->running && !e->handle; }),
                    routines_.end());
}

// ---- awaiters ---------------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle h) const {
    // Clears the condition of an earlier wait, which would otherwise hold the routine back again.
    h.promise().ready = nullptr;
    h.promise().suspendedAtFrame = Engine::Require().frameCount();
}

void Seconds::await_suspend(Routine::Handle h) const {
    Engine& e = Engine::Require();
    // The end is fixed at the moment of waiting: at time 5.0, Seconds(0.5f) ends on the first
    // frame whose time reaches 5.5.
    const double until = e.time() + static_cast<double>(seconds);
    h.promise().ready = [until] {
        const Engine* now = Engine::Current();
        // A small tolerance so that 0.2 s of 1/60 s frames ends on the 12th frame.
        return now && now->time() + 1e-6 >= until;
    };
    h.promise().suspendedAtFrame = e.frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    // An empty predicate leaves `ready` empty too, so the routine simply goes on in the next
    // frame.
    h.promise().ready = predicate;
    h.promise().suspendedAtFrame = Engine::Require().frameCount();
}

bool NestedRoutine::await_suspend(Routine::Handle parent) {
    Engine& e = Engine::Require();
    Engine::RoutineEntry* parentEntry = nullptr;
    // The parent is looked up by its handle so that the child gets the same owner and stops along
    // with it.
    for (const auto& entry : e.routines_)
        if (entry->handle == parent) parentEntry = entry.get();
    // Taken before the start, since the child is moved away and its frame may already be gone when
    // StartRoutine returns; the shared flag outlives it.
    auto finished = child.handle_.promise().finished;
    const CoroutineId childId = e.StartRoutine(parentEntry ? parentEntry->owner : nullptr, std::move(child));
    // The child ended without waiting, so returning false lets the parent continue at once, in the
    // same frame.
    if (*finished) return false;
    if (parentEntry) parentEntry->awaiting = childId.value;
    // The parent stands before the child in routines_ and is checked first, so it goes on in the
    // frame after the one in which the child ends.
    parent.promise().ready = [finished] { return *finished; };
    parent.promise().suspendedAtFrame = e.frameCount();
    return true;
}

} // namespace engine
