#pragma once
#include <functional>

// Invokes a callback only when one is set; a failure inside the callback reaches the caller.
class SafetyAction {
public:
    static void SafeInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    template <class T>
    static void SafeInvoke(const std::function<void(T)>& action, T value) {
        if (action) action(value);
    }
    template <class T1, class T2>
    static void SafeInvoke(const std::function<void(T1, T2)>& action, T1 first, T2 second) {
        if (action) action(first, second);
    }
};
