/*
 * Keeps a mutex-guarded list of callables that any thread can add to and one thread runs in
 * batches.
 */
#include "engine/platform/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine {

MainThreadQueue& MainThreadQueue::Shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    // Calling an empty function would throw in Drain, so it never enters the queue.
    if (!work) return;
    std::lock_guard lock(_mutex);
    _queued.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Taking the batch out and releasing the lock lets work call Post itself without deadlock.
        batch.swap(_queued);
    }
    for (std::function<void()>& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread work failed");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queued.size();
}

} // namespace engine
