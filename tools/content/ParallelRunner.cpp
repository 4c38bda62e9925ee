/*
 * Spreads indexed work over threads that take their next index from one shared counter, the
 * calling thread working alongside its helpers.
 */
#include "tools/content/ParallelRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelRunner::Run(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // The caller is a worker too: 8 threads for 3 items start 2 helpers, and no items start none.
    const std::size_t helpers = std::min<std::size_t>(std::max(1u, threads), count) - (count > 0 ? 1 : 0);
    // Destroying the pool joins the helpers, while the counter they share still exists.
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(loop);
    loop();
}

unsigned ParallelRunner::DefaultThreads() {
    // The cores this process may run on (taskset, cgroups), as nproc counts them.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
