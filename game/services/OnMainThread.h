#pragma once
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/platform/MainThreadPump.h"
#include "engine/platform/MainThreadQueue.h"

// A handler for an outside service's event, which may come on any thread: it hands the call to the
// main thread, where it runs only while the owner still lives and its engine still runs. Build it on
// the main thread.
template <class T, class... Args>
std::function<void(Args...)> OnMainThread(T* owner, void (T::*method)(Args...)) {
    const std::weak_ptr<const void> token = engine::MainThreadPump::Ensure();
    const engine::Ref<T> ref(owner);
    return [ref, method, token](Args... args) {
        engine::MainThreadQueue::Shared().Post([ref, method, token, args = std::make_tuple(args...)] {
            if (token.expired()) return;
            if (T* live = ref.get()) std::apply([&](const auto&... a) { (live->*method)(a...); }, args);
        });
    };
}
