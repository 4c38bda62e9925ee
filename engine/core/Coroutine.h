#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

// A routine that runs across frames, written as a C++20 coroutine:
//   Routine Blink() { while (true) { co_await Seconds(0.5f); ... } }
// It does nothing until a component starts it (Component::StartCoroutine), runs at once up
// to its first wait, and is resumed by the engine after the frame's Update calls.
class Routine {
public:
    struct promise_type {
        // Null: resume on the next frame; otherwise resume once it returns true.
        std::function<bool()> ready;
        uint64_t suspendedAtFrame = 0;
        std::exception_ptr error;
        std::shared_ptr<bool> finished = std::make_shared<bool>(false);

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *finished = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend struct NestedRoutine;
    Handle handle_{};
};

// Awaiting a routine inside another runs it as a nested routine of the same owner.
struct NestedRoutine {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};
inline NestedRoutine operator co_await(Routine&& r) { return NestedRoutine{std::move(r)}; }

// Identifies a started routine, for StopCoroutine.
struct CoroutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

// co_await NextFrame();
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Seconds(0.2f); resumes on the first frame at which the time has advanced that far.
struct Seconds {
    float seconds = 0.f;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil([&]{ return done; }); checked once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
