#pragma once

namespace engine {

// Class-wide state (singleton instances, keep-alive flags) registers a reset here so that a
// test harness can start every test from a fresh process-like state.
class ClassState {
public:
    using ResetFn = void (*)();
    static void Register(ResetFn reset);
    static void ResetAll();
};

} // namespace engine
