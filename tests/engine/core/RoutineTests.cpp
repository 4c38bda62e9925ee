/*
 * Checks how coroutines run on the engine's frames: when they start and resume, how waits and
 * nesting behave, and what ends them. The fixture gives each test a component to start routines
 * on, and Frames drives them with a fixed step, so waits in seconds come down to countable frames.
 * A routine runs inside StartCoroutine up to its first wait and continues from Tick. It ends by
 * finishing, by being stopped, by an error, or with the deactivation or destruction of its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }

    Engine engine;
    Host* host = nullptr;
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    // The lambda captures nothing and takes the list as a parameter. A coroutine keeps its
    // parameters but not the lambda object, which dies at the end of this statement, so a capture
    // would dangle at the first resume.
    host->StartCoroutine([](std::vector<std::string>& t) -> Routine {
        t.push_back("a");
        co_await NextFrame();
        t.push_back("b");
        co_await NextFrame();
        t.push_back("c");
    }(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    Frames(1);
    EXPECT_EQ(trace.size(), 3u);
    // A finished routine must leave the engine's list by itself, without a stop call.
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartedDuringAFrameDoesNotResumeInThatSameFrame) {
    int steps = 0;
    struct Starter : Component {
        int* steps = nullptr;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            StartCoroutine([](int* s) -> Routine {
                ++*s;
                co_await NextFrame();
                ++*s;
            }(steps));
        }
    };
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->steps = &steps;
    Frames(1);
    // Only the part before the wait has run. Resuming later in the same frame would already give
    // 2.
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, SecondsWaitsExactlyOnTheFixedClock) {
    struct Case {
        float seconds;
        int framesBefore;  // frames that must pass without resuming
    };
    // At 60 frames a second, 0.2 s is 12 frames: 11 pass and the 12th resumes. The float 0.2f lies
    // slightly above 0.2, so comparing it directly with the summed time could cost a 13th frame.
    for (const Case c : {Case{0.2f, 11}, Case{0.5f, 29}, Case{1.0f, 59}}) {
        bool done = false;
        host->StartCoroutine([](float s, bool& d) -> Routine {
            co_await Seconds(s);
            d = true;
        }(c.seconds, done));
        Frames(c.framesBefore);
        EXPECT_FALSE(done) << c.seconds;
        Frames(1);
        EXPECT_TRUE(done) << c.seconds;
    }
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    bool flag = false;
    host->StartCoroutine([](bool& f, std::vector<std::string>& t) -> Routine {
        // The inner lambda may capture because the wait holds it; f refers to the test's flag,
        // which outlives the routine.
        co_await WaitUntil([&f] { return f; });
        t.push_back("flag");
        co_await [](std::vector<std::string>& t2) -> Routine {
            t2.push_back("child start");
            co_await NextFrame();
            t2.push_back("child end");
        }(t);
        t.push_back("after child");
    }(flag, trace));
    Frames(3);
    EXPECT_TRUE(trace.empty());
    flag = true;
    Frames(1);
    // Once the condition holds, the routine goes on in that frame and the nested one starts at
    // once, without a frame between them.
    EXPECT_EQ(trace, (std::vector<std::string>{"flag", "child start"}));
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"flag", "child start", "child end", "after child"}));
}

// Stopping a routine ends the routine it is waiting for as well: the nested one is part of it.
TEST_F(RoutineTest, StoppingARoutineEndsTheNestedRoutineItWaitsFor) {
    const CoroutineId id = host->StartCoroutine([](std::vector<std::string>& t) -> Routine {
        co_await [](std::vector<std::string>& t2) -> Routine {
            while (true) {
                t2.push_back("child");
                co_await NextFrame();
            }
        }(t);
        t.push_back("after child");
    }(trace));
    Frames(2);
    // One entry at the start and one for each of the 2 frames.
    EXPECT_EQ(trace.size(), 3u);
    host->StopCoroutine(id);
    Frames(3);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndsWithItsOwnerAndOnDeactivation) {
    int ticks = 0;
    auto counter = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame();
        }
    };
    host->StartCoroutine(counter(ticks));
    Frames(2);
    // One step at the start plus 2 frames.
    EXPECT_EQ(ticks, 3);
    host->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);
    // Reactivation must not bring the old routine back, since deactivation ended it for good. If
    // it had only been paused, the final count would exceed 5.
    host->gameObject()->SetActive(true);
    host->StartCoroutine(counter(ticks));
    Object::Destroy(host->gameObject());
    Frames(3);
    // One step at start, one more in the frame the destruction waits for, then none.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndStartOnInactiveObject) {
    int ticks = 0;
    auto id = host->StartCoroutine([](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame();
        }
    }(ticks));
    // No frame has run yet, so only the step taken at the start counts.
    host->StopCoroutine(id);
    Frames(2);
    EXPECT_EQ(ticks, 1);

    host->gameObject()->SetActive(false);
    // On an inactive object not even the first step runs: the returned id is empty, ticks stays at
    // 1 and one error is logged.
    auto none = host->StartCoroutine([](int& n) -> Routine {
        ++n;
        co_return;
    }(ticks));
    EXPECT_FALSE(none);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        // Thrown while Tick resumes the routine, so it has to be caught there; otherwise it would
        // escape through Frames and fail the test.
        throw std::runtime_error("boom");
    }());
    Frames(2);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, TimeAdvancesByTheInjectedFrameTime) {
    Frames(30);
    // 30 frames of 1/60 s make 0.5 s. The tolerance is there because 1/60 has no exact binary form
    // and the sum may be slightly off.
    EXPECT_NEAR(Time::timeAsDouble(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(kFrame));
    EXPECT_EQ(Time::frameCount(), 30u);
}

} // namespace
