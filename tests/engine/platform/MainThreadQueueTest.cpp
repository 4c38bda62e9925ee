/*
 * Checks the queue that carries work from other threads to the one that drains it. Post may be
 * called from any thread, and also from work that is running; Drain runs what was waiting when it
 * began and returns how many items it ran.
 */
#include "engine/platform/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine {
namespace {

TEST(MainThreadQueueTest, WorkFromManyThreadsRunsOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);  // touched by the draining thread only
    bool offMain = false;
    std::vector<std::thread> threads;
    // Eight threads post 2000 items each, 16000 in all, and the loop below drains until that many
    // have run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) offMain = true;
                    seen[t].push_back(i);
                });
        });
    size_t ran = 0;
    // Drain while the threads are still posting, the way the frame loop does.
    while (ran < size_t(kThreads) * kPerThread) ran += queue.Drain();
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        // Order is promised only among the items of one thread; how the threads mix is left open.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueueTest, WorkPostedDuringDrainWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first");
        queue.Post([&] { order.push_back("posted while draining"); });
    });
    queue.Post([&] { order.push_back("second"); });
    // The item posted by the first one is not counted here. Work that posts itself again therefore
    // cannot keep one Drain going for ever.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order.back(), "posted while draining");
}

TEST(MainThreadQueueTest, ThrowingWorkIsLoggedAndTheRestRuns) {
    Log::Clear();
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post(nullptr);
    queue.Post([&] { ++ran; });
    // Three posts but a count of two: the throwing item counts as run, the empty function does not
    // and logs nothing.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("boom"), std::string::npos);
}

} // namespace
} // namespace engine
