#pragma once
#include <cstddef>
#include <functional>

// Runs work(0) .. work(count - 1) on up to `threads` threads (at least one), each index once, and
// returns when all are done. Work items must not touch shared state without their own locking.
class ParallelRunner {
public:
    static void Run(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);
    // The cores this process may use, at least 1.
    static unsigned DefaultThreads();
};
