#pragma once
#include <cassert>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A reference to an engine object that reads as null once the object is destroyed,
// like a field wired in a scene file. It never keeps the object alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) ptr_ = static_cast<const Object*>(object)->weak_from_this();
    }

    T* get() const {
        auto locked = ptr_.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return static_cast<T*>(const_cast<Object*>(locked.get()));
    }
    T* operator->() const {
        T* object = get();
        assert(object && "use of a destroyed or unset engine reference");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { ptr_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<const Object> ptr_;
};

} // namespace engine
