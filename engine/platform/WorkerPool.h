#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Threads that run jobs off the main thread, in the order they were submitted. Jobs hand their results back
// through the main-thread queue themselves. Ending the pool finishes the jobs that are running and drops
// the ones still waiting.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool for picture work: one thread, so a download's pictures are handled in order.
    static WorkerPool& Shared();

    void Submit(std::function<void()> job);
    // Jobs submitted and not yet finished.
    std::size_t Pending() const;

private:
    void Work();

    mutable std::mutex _mutex = {};
    std::condition_variable _wake = {};
    std::deque<std::function<void()>> _jobs = {};
    std::size_t _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads = {};
};

} // namespace engine
