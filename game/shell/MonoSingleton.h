#pragma once
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

// A scene component of which the game wants exactly one, found or created on first demand.
// T is the derived class itself.
template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* I() {
        RegisterReset();
        if (_sIsDestroyed) return nullptr;
        if (!_sInstance) {
            if (engine::Engine* e = engine::Engine::Current()) _sInstance = e->FindObjectOfType<T>(true);
        }
        if (!_sInstance) {
            engine::GameObject* holder = engine::GameObject::Create(T::ClassName());
            _sInstance = holder->AddComponent<T>();
        }
        return _sInstance.get();
    }

protected:
    // Once any component of class T has been destroyed, I answers nothing for the rest of the run.
    void OnDestroy() override {
        RegisterReset();
        if (T* live = _sInstance.get()) engine::Object::Destroy(live);
        _sInstance.reset();
        _sIsDestroyed = true;
    }

private:
    static void RegisterReset() {
        static const bool registered = (engine::ClassState::Register(&Reset), true);
        (void)registered;
    }
    static void Reset() {
        _sInstance.reset();
        _sIsDestroyed = false;
    }

    inline static engine::Ref<T> _sInstance{};
    inline static bool _sIsDestroyed = false;
};
