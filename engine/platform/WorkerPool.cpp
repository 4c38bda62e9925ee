/*
 * Runs submitted jobs on a fixed set of threads. Submit queues a job under the mutex and wakes one
 * thread; Work takes the front job and runs it with the mutex released, so a job may itself submit
 * more. With several threads, jobs start in order but may finish out of order.
 */
#include "engine/platform/WorkerPool.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <exception>
#include <string>

namespace engine {

WorkerPool::WorkerPool(int threads) {
    // A count below 1 still gives one thread, or submitted jobs would wait forever.
    for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) _threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

WorkerPool& WorkerPool::Shared() {
    // The queue the jobs post to must outlive the pool, so it is made first (and so ends last).
    MainThreadQueue::Shared();
    static WorkerPool pool(1);
    return pool;
}

void WorkerPool::Submit(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

std::size_t WorkerPool::Pending() const {
    std::lock_guard lock(_mutex);
    return _jobs.size() + _running;
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Counted under the lock that popped it, so Pending() has no moment where the job is
            // missing.
            ++_running;
        }
        // An exception leaving a thread's function would end the whole process.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("Background work failed: ") + e.what());
        } catch (...) {
            Log::Error("Background work failed");
        }
        std::lock_guard lock(_mutex);
        --_running;
    }
}

} // namespace engine
