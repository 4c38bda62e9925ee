#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Base of everything the engine owns and may destroy: game objects and components.
// A destroyed object stays in memory while something still holds it, but reads as gone.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    uint64_t InstanceId() const { return id_; }
    // True once the end-of-frame destruction has run for this object.
    bool IsDestroyed() const { return destroyed_; }
    // True from the Destroy call on (the object still works until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_ || destroyed_; }

    // Deferred destruction: takes effect at the end of the current frame.
    static void Destroy(Object* object);

private:
    friend class Engine;
    uint64_t id_ = 0;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

} // namespace engine
