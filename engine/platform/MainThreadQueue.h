#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from service threads to the main thread: Post from any thread, Drain once per frame on the
// main thread. Work posted while Drain runs waits for the next Drain, so a Drain always ends.
class MainThreadQueue {
public:
    // The queue the frame loop drains.
    static MainThreadQueue& Shared();

    void Post(std::function<void()> work);
    // Run everything posted before this call, in posting order; returns how many ran. A work item that
    // throws is logged and the rest still run.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queued;
};

} // namespace engine
