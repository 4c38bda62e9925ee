/*
 * Builds sequences of tweens, intervals and callbacks, ticks the engine at 60 Hz and checks values
 * and firing order at chosen frames. Most tests animate one shared object, and some log callbacks
 * with the frame they ran on. Times turn into frame counts at 60 per second, so a part ending at
 * 0.5 s is expected on frame 30. Loops, kills, lost targets and refused edits are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        cell = GameObject::Create("cell");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    // The frame number is already that of the running tick, so a callback in the first tick is
    // logged as "@1".
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(engine.frameCount())); }
    Transform* t() const { return cell->transform(); }

    Engine engine;
    GameObject* cell = nullptr;
    std::vector<std::string> trace;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksRunInTimelineOrder) {
    auto seq = Tweens::NewSequence();
    // On the timeline the move takes 0 to 0.5 s and the joined scale starts with it, ending at
    // 0.25. The first callback sits at 0.5, the interval runs to 0.75, and the move back fills the
    // rest up to 1 s, where the second callback sits.
    seq->Append(Tweens::DOLocalMoveX(t(), 100.f, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { Mark("move"); }))
        ->Join(Tweens::DOScale(t(), 2.f, 0.25f)->OnComplete([&] { Mark("scale"); }))
        ->AppendCallback([&] { Mark("cb1"); })
        ->AppendInterval(0.25f)
        ->Append(Tweens::DOLocalMoveX(t(), 0.f, 0.25f)->SetEase(Ease::Linear)->OnComplete([&] { Mark("back"); }))
        ->AppendCallback([&] { Mark("cb2"); });
    seq->OnComplete([&] { Mark("done"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.f);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 1u);  // the parts play only through the sequence

    Frames(30);
    EXPECT_EQ(t()->localPosition().x, 100.f);
    EXPECT_EQ(t()->localScale().x, 2.f);
    Frames(9);  // in the interval nothing moves
    EXPECT_EQ(t()->localPosition().x, 100.f);
    Frames(15);  // 0.9 s: the second move started from where the first ended
    // 0.9 s is 0.15 s into a 0.25 s move, 60% of the way from 100 to 0, hence 40.
    EXPECT_NEAR(t()->localPosition().x, 40.f, 0.05f);
    Frames(6);
    EXPECT_EQ(t()->localPosition().x, 0.f);
    // Entries that fall on the same frame keep a fixed order: a part's completion, then the
    // callback appended after it, then the completion of the whole sequence.
    EXPECT_EQ(trace, (std::vector<std::string>{"scale@15", "move@30", "cb1@30", "back@60", "cb2@60", "done@60"}));
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
}

TEST_F(SequenceTest, InsertAndPrependIntervalPlaceByTime) {
    auto seq = Tweens::NewSequence();
    // Insert places by absolute time, so the y move runs from 0.25 to 0.75 s. The interval put in
    // front then shifts everything by 0.5: the callback lands at 0.6 s (frame 36), the x move ends
    // at 1.0 (60) and the y move at 1.25 (75).
    seq->Append(Tweens::DOLocalMoveX(t(), 10.f, 0.5f)->OnComplete([&] { Mark("a"); }))
        ->Insert(0.25f, Tweens::DOLocalMoveY(t(), 10.f, 0.5f)->OnComplete([&] { Mark("b"); }))
        ->InsertCallback(0.1f, [&] { Mark("c"); })
        ->PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    Frames(75);
    EXPECT_EQ(trace, (std::vector<std::string>{"c@36", "a@60", "b@75"}));
}

TEST_F(SequenceTest, WrongWordShakeTurnsEachStepTheShortestWay) {
    bool done = false;
    Tweens::NewSequence()
        ->Append(Tweens::DOLocalRotate(t(), 55.f, 0.25f))
        ->Append(Tweens::DOLocalRotate(t(), -55.f, 0.25f))
        ->Append(Tweens::DOLocalRotate(t(), 0.f, 0.25f))
        ->OnComplete([&] { done = true; });
    // Frame times do not add up to 0.25 exactly, so the next step may have just begun.
    Frames(15);
    EXPECT_NEAR(t()->localRotationZ(), 55.f, 1e-3f);
    Frames(8);
    // Half way through the second step by OutQuad time: 55 - 110 * 0.7511 or so, never round the long way.
    EXPECT_GT(t()->localRotationZ(), -55.f);
    EXPECT_LT(t()->localRotationZ(), 55.f);
    Frames(7);
    EXPECT_NEAR(t()->localRotationZ(), -55.f, 1e-3f);
    // This reaches frame 44 of 45, so the sequence must still be one step short of its 0.75 s.
    Frames(14);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t()->localRotationZ(), 0.f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndFireCallbacksEachRound) {
    int callbacks = 0, rounds = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::DOLocalMoveX(t(), 100.f, 0.25f)->SetEase(Ease::Linear))
        ->AppendCallback([&] { ++callbacks; })
        ->Append(Tweens::DOLocalMoveX(t(), 200.f, 0.25f)->SetEase(Ease::Linear));
    seq->SetLoops(3, LoopType::Restart)->OnComplete([&] { ++rounds; });
    Frames(30);
    EXPECT_EQ(callbacks, 1);
    Frames(6);  // 0.1 s into the second round: back near the first start
    // The first part plays again from 0, not from the 200 where the last round ended: 0.1 s of
    // 0.25 s towards 100 is 40.
    EXPECT_NEAR(t()->localPosition().x, 40.f, 0.05f);
    Frames(54);
    EXPECT_EQ(callbacks, 3);
    // The callback inside the sequence fires once per round, but the completion waits for all
    // three rounds, 90 frames.
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(t()->localPosition().x, 200.f);
}

TEST_F(SequenceTest, EndlessYoyoSequenceRunsBackAndForth) {
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::DOLocalMoveX(t(), 100.f, 0.5f)->SetEase(Ease::Linear))
        ->Append(Tweens::DOLocalMoveY(t(), 50.f, 0.5f)->SetEase(Ease::Linear));
    seq->SetLoops(-1, LoopType::Yoyo);
    Frames(60);
    EXPECT_EQ(t()->localPosition(), (Vec3{100, 50, 0}));
    Frames(30);  // back through the second part
    EXPECT_NEAR(t()->localPosition().y, 0.f, 1e-3f);
    EXPECT_EQ(t()->localPosition().x, 100.f);
    Frames(30);
    EXPECT_NEAR(t()->localPosition().x, 0.f, 1e-3f);
    // Each pass takes 1 s, so the fourth, a backward one, starts at 3 s. A quarter second into it
    // the y part is half undone, 50 to 25, while x has not begun to return.
    Frames(75);  // 3.25 s: a quarter into the second backward round
    EXPECT_NEAR(t()->localPosition().x, 100.f, 1e-3f);
    EXPECT_NEAR(t()->localPosition().y, 25.f, 0.05f);
    EXPECT_TRUE(seq->IsPlaying());
}

TEST_F(SequenceTest, KilledSequenceStopsItsParts) {
    int calls = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::DOLocalMoveX(t(), 100.f, 0.5f)->OnComplete([&] { ++calls; }))->AppendCallback([&] { ++calls; });
    Frames(10);
    const float x = t()->localPosition().x;
    seq->Kill();
    Frames(40);
    EXPECT_EQ(t()->localPosition().x, x);
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, KillWithCompleteRunsThePartsToTheirEnds) {
    std::vector<std::string> order;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::DOLocalMoveX(t(), 100.f, 0.5f))
        ->AppendCallback([&] { order.push_back("cb"); })
        ->Append(Tweens::DOLocalMoveY(t(), 7.f, 0.5f));
    seq->OnComplete([&] { order.push_back("done"); });
    Frames(3);
    // The kill plays out what is left in timeline order within this call, without a tick: the
    // first move ends, the callback runs, and the second move, not yet begun, still reaches 7.
    seq->Kill(true);
    EXPECT_EQ(t()->localPosition(), (Vec3{100, 7, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(SequenceTest, APartWhoseTargetDiesDropsOutAndTheRestGoesOn) {
    auto* other = GameObject::Create("other");
    bool done = false;
    Tweens::NewSequence()
        ->Append(Tweens::DOLocalMoveX(other->transform(), 100.f, 0.5f))
        ->Join(Tweens::DOLocalMoveX(t(), 100.f, 0.5f))
        ->OnComplete([&] { done = true; });
    Frames(5);
    // The destroyed part must not hold back the sequence, whose joined part still needs until
    // frame 30 to arrive.
    Object::Destroy(other);
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(t()->localPosition().x, 100.f);
}

TEST_F(SequenceTest, CannotChangeOnceStartedOrTakeATweenTwice) {
    auto part = Tweens::DOLocalMoveX(t(), 100.f, 0.5f);
    auto seq = Tweens::NewSequence();
    // The second Append of the same tween is refused with an error line. Extending the sequence
    // after its first frame is refused too, which makes the two lines counted at the end.
    seq->Append(part)->Append(part);
    EXPECT_EQ(seq->EntryCount(), 1u);
    Frames(1);
    seq->AppendInterval(1.f);
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    EXPECT_EQ(Log::ErrorLines().size(), 2u);
}

TEST_F(SequenceTest, DelayedCallAndEmptySequence) {
    bool called = false;
    Tweens::DelayedCall(0.2f, [&] { called = true; });
    bool emptyDone = false;
    Tweens::NewSequence()->AppendCallback([&] { Mark("cb"); })->OnComplete([&] { emptyDone = true; });
    Frames(1);
    EXPECT_TRUE(emptyDone);
    EXPECT_EQ(trace, (std::vector<std::string>{"cb@1"}));
    // 0.2 s is 12 frames: the call must still be waiting after 11 and run on the next.
    Frames(10);
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_TRUE(called);
}

} // namespace
