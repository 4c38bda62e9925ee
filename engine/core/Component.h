#pragma once
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls, in this order:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes enabled and active
//   Start      once, before its first Update (on the frame after it became active)
//   Update     every frame while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, at the end of the frame it was destroyed in (only if it was awoken)
//   OnApplicationQuit  when the application quits, before everything is destroyed
// and, while enabled and active (after its OnEnable), the hierarchy messages below, which arrive
// at once, in the middle of the call that made the change.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it then belongs to this component and
    // ends when the component is destroyed or its object deactivated.
    CoroutineId StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // A readable name of the concrete class, for logs and object-tree dumps.
    virtual std::string TypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // A direct child of this object was added, removed (destroyed or re-parented), moved among its
    // siblings, activated or deactivated.
    virtual void OnTransformChildrenChanged() {}
    // This object's rectangle changed its size or pivot.
    virtual void OnRectTransformDimensionsChange() {}
    // The rectangle of a direct child of this object changed its size or pivot.
    virtual void OnChildRectTransformDimensionsChange() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;
    bool started_ = false;
};

} // namespace engine
