/*
 * Drives single tweens through a ticking engine and checks their values, callbacks and lifetime.
 * Each test makes tweens on a panel or a second object, ticks a counted number of 60 Hz frames,
 * and compares the state with the time passed. Several tests depend on a tween reading its start
 * value at its first step, not when it is made. Others start, restart or kill tweens from inside
 * callbacks, or destroy the target midway. The last test uses no fixture, because it needs to see
 * the state with no engine alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        panel = GameObject::Create("panel");
        // x and z are not zero so that a tween that wrongly wrote the other axes would show.
        panel->transform()->SetLocalPosition({10, -1500, 3});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    float Y() const { return panel->transform()->localPosition().y; }
    float ScaleX() const { return panel->transform()->localScale().x; }

    Engine engine;
    GameObject* panel = nullptr;
};

TEST_F(TweenTest, HalfSecondSlideArrivesOnItsThirtiethFrameAndCallsBackThen) {
    uint64_t doneFrame = 0;
    float yAtDone = -1.f;
    // The callback runs after the last value is written, so it must already read 0 there. The
    // starting -1 shows that the callback really set it.
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetEase(Ease::OutCubic)->OnComplete([&] {
        doneFrame = engine.frameCount();
        yAtDone = Y();
    });
    Frames(29);
    EXPECT_EQ(doneFrame, 0u);
    EXPECT_LT(Y(), 0.f);
    EXPECT_GT(Y(), -1500.f);
    Frames(1);
    EXPECT_EQ(doneFrame, 30u);
    EXPECT_EQ(yAtDone, 0.f);
    EXPECT_EQ(Y(), 0.f);
    // Only y moves.
    EXPECT_EQ(panel->transform()->localPosition().x, 10.f);
    EXPECT_EQ(panel->transform()->localPosition().z, 3.f);
    // Auto-killed: it is gone from the manager.
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
}

// A world-x move under a moved and scaled parent ends at that world x; the world y and the depth stay.
TEST_F(TweenTest, AWorldXMoveEndsThereWhateverTheParentAndKeepsTheOtherAxes) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({-300, 200, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    panel->transform()->SetParent(parent->transform(), false);
    // SetParent with false keeps the local position, so the panel sits at world x -300 + 2 * 10 =
    // -280. Half way to 450 is then 85, and the end needs a local x of 375.
    const Vec3 start = panel->transform()->position();
    Tweens::DOMoveX(panel->transform(), 450.f, 0.5f)->SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(panel->transform()->position().x, (start.x + 450.f) / 2.f, 1.f);
    Frames(15);
    EXPECT_FLOAT_EQ(panel->transform()->position().x, 450.f);
    EXPECT_FLOAT_EQ(panel->transform()->position().y, start.y);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().z, 3.f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromTheNextOne) {
    struct Starter : Component {
        Transform* target = nullptr;
        uint64_t* doneFrame = nullptr;
        bool made = false;
        // The flag limits this to one tween; without it every frame would start another. The frame
        // that makes the tween does not count towards it, so 30 more are needed and it ends on
        // frame 31.
        void Update() override {
            if (made) return;
            made = true;
            Tweens::DOLocalMoveY(target, 0.f, 0.5f)->OnComplete([this] { *doneFrame = Engine::Current()->frameCount(); });
        }
    };
    uint64_t doneFrame = 0;
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->target = panel->transform();
    starter->doneFrame = &doneFrame;
    Frames(1);  // its first Update makes the tween on frame 1, at time 1/60
    EXPECT_EQ(Y(), -1500.f);
    Frames(29);
    EXPECT_EQ(doneFrame, 0u);
    Frames(1);
    EXPECT_EQ(doneFrame, 31u);
    EXPECT_EQ(Y(), 0.f);
}

TEST_F(TweenTest, StartValueIsTakenOnTheFirstStep) {
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 100.f, 1.f)->SetEase(Ease::Linear);
    // The start is read as 50, so half way to 100 is 75. Had it been read at creation, from -1500,
    // the value would be -700.
    panel->transform()->SetLocalPosition({10, 50, 3});  // moved after the tween was made
    Frames(30);
    EXPECT_NEAR(Y(), 75.f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromWhereTheValueIsThen) {
    bool done = false;
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetDelay(0.25f)->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
    Frames(6);
    EXPECT_EQ(Y(), -1500.f);
    // Moving the panel during the delay shows that the start is read when the delay ends. The 0.25
    // s wait takes 15 frames and the move 30, so completion comes on frame 45, half way through
    // the move being -500.
    panel->transform()->SetLocalPosition({10, -1000, 3});
    Frames(9);  // 0.25 s: the start is read now
    EXPECT_EQ(Y(), -1000.f);
    Frames(15);
    EXPECT_NEAR(Y(), -500.f, 1e-2f);
    Frames(14);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(Y(), 0.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 500.f, 1.f);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    Frames(30);
    // 2t - t^2 at 0.5 is 0.75 of the way.
    EXPECT_NEAR(Y(), -1500.f + 0.75f * 2000.f, 1e-2f);
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValueAndSkipsTheCallback) {
    int calls = 0;
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { ++calls; });
    Frames(15);
    const float mid = Y();
    EXPECT_NEAR(mid, -750.f, 1e-2f);
    // The handle stays usable after the kill, since the test keeps its own pointer to the tween.
    tween->Kill();
    Frames(30);
    EXPECT_EQ(Y(), mid);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    tween->Restart();  // a killed tween stays dead
    Frames(5);
    EXPECT_EQ(Y(), mid);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
    int calls = 0;
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->OnComplete([&] { ++calls; });
    Frames(3);
    tween->Kill(true);
    EXPECT_EQ(Y(), 0.f);
    EXPECT_EQ(calls, 1);
    // A second kill finds the tween already dead, so the completion is not run again.
    tween->Kill(true);
    Frames(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillWithCompleteBeforeTheFirstStepStillReachesTheEnd) {
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 7.f, 0.5f);
    // No tick has passed, so no start value has been read, yet the end value must still be
    // written.
    tween->Kill(true);
    EXPECT_EQ(Y(), 7.f);
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysAndCanRestart) {
    int calls = 0;
    auto hide = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetEase(Ease::InCubic)->SetAutoKill(false)->OnComplete(
        [&] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hide->IsActive());
    EXPECT_TRUE(hide->IsComplete());
    EXPECT_FALSE(hide->IsPlaying());
    // The count includes finished tweens that are kept, so this one still counts although it is
    // not playing.
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 1u);

    hide->Restart();
    // Restart writes the start value itself; no tick lies between the call and this check.
    EXPECT_EQ(Y(), -1500.f);  // back at its start at once
    EXPECT_TRUE(hide->IsPlaying());
    Frames(30);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Y(), 0.f);

    hide->PlayBackwards();
    Frames(30);
    EXPECT_EQ(Y(), -1500.f);
    EXPECT_FALSE(hide->IsPlaying());
    EXPECT_EQ(calls, 2);  // reaching the start is no completion
    hide->PlayForward();
    Frames(30);
    EXPECT_EQ(Y(), 0.f);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    auto tween = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetEase(Ease::Linear);
    Frames(15);
    tween->Pause();
    EXPECT_FALSE(tween->IsPlaying());
    const float held = Y();
    Frames(20);
    EXPECT_EQ(Y(), held);
    tween->Play();
    // Time spent paused does not count: 15 frames before the pause and 15 after it make up the
    // half second.
    Frames(15);
    EXPECT_EQ(Y(), 0.f);
}

TEST_F(TweenTest, EndlessYoyoGoesBackAndForthAndNeverCompletes) {
    int calls = 0;
    auto pulse = Tweens::DOScale(panel->transform(), Vec3{1.2f, 1.2f, 0.f}, 0.6f)
                     ->SetEase(Ease::InOutSine)
                     ->SetLoops(-1, LoopType::Yoyo)
                     ->OnComplete([&] { ++calls; });
    // One pass takes 0.6 s, which is 36 frames: up at frame 36, back at 72, up again at 108.
    Frames(36);
    EXPECT_NEAR(ScaleX(), 1.2f, 1e-4f);
    Frames(18);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);  // sine in-out is half way at half time
    Frames(18);
    EXPECT_NEAR(ScaleX(), 1.f, 1e-4f);
    Frames(36);
    EXPECT_NEAR(ScaleX(), 1.2f, 1e-4f);
    Frames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(pulse->IsPlaying());
    // This stops at frame 717, 33 frames into a pass and away from either end, so a pulse that
    // still ran would have a different scale 30 frames later.
    Frames(9);
    const float stoppedAt = ScaleX();
    pulse->Kill();
    Frames(30);
    EXPECT_EQ(ScaleX(), stoppedAt);
}

TEST_F(TweenTest, FiniteLoopsEndWhereTheirLastRoundEnds) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    for (const Case& c : {Case{2, LoopType::Yoyo, 0.f}, Case{3, LoopType::Yoyo, 100.f}, Case{3, LoopType::Restart, 100.f}}) {
        // Each case resets the panel, because a tween starts from the current value and the case
        // before may have left it at 100.
        panel->transform()->SetLocalPosition({0, 0, 0});
        int calls = 0;
        Tweens::DOLocalMoveY(panel->transform(), 100.f, 0.25f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type)->OnComplete(
            [&] { ++calls; });
        // The completion belongs to all rounds together: with three rounds of 15 frames it must be
        // absent on frame 44 and present on 45. An even number of yoyo rounds ends at the start,
        // an odd number at the target.
        Frames(15 * c.loops - 1);
        EXPECT_EQ(calls, 0) << c.loops;
        Frames(1);
        EXPECT_EQ(calls, 1) << c.loops;
        EXPECT_EQ(Y(), c.end) << c.loops;
    }
}

TEST_F(TweenTest, RestartLoopJumpsBackToTheStart) {
    panel->transform()->SetLocalPosition({0, 0, 0});
    Tweens::DOLocalMoveY(panel->transform(), 100.f, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Restart);
    // 0.75 s is half way through the second round, which counts from 0 again, so y is 50.
    Frames(45);
    EXPECT_NEAR(Y(), 50.f, 1e-2f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    int calls = 0, updates = 0;
    auto* image = panel->AddComponent<Image>();
    auto move = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->OnComplete([&] { ++calls; })->OnUpdate([&] { ++updates; });
    auto fade = Tweens::DOFade(image, 0.f, 0.5f)->OnComplete([&] { ++calls; });
    Frames(10);
    Object::Destroy(panel);
    // The tween may still step during the frame in which its target dies, so the number of updates
    // is taken after that frame.
    Frames(1);  // destroyed at the end of this frame
    const int updatesThen = updates;
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, updatesThen);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
    // A kept, finished tween goes when its target does.
    auto* other = GameObject::Create("other");
    auto kept = Tweens::DOLocalMoveY(other->transform(), 0.f, 0.1f)->SetAutoKill(false);
    Frames(10);
    EXPECT_TRUE(kept->IsActive());
    Object::Destroy(other);
    // The target goes at the end of the first frame, so the second gives the manager a pass in
    // which it is already gone.
    Frames(2);
    EXPECT_FALSE(kept->IsActive());
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
    // Kill(true) on a tween whose target is gone runs nothing either.
    move->Kill(true);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    auto* other = GameObject::Create("other");
    std::vector<std::string> trace;
    // The callbacks capture these handles by reference, so both can be named before they are set.
    // They must be set before the first tick, because the callbacks use them without a check.
    TweenPtr victim;
    TweenPtr self;
    // A tween made in a callback starts on the next frame.
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.1f)->OnComplete([&] {
        trace.push_back("first done");
        Tweens::DOLocalMoveX(panel->transform(), 99.f, 0.1f)->OnComplete([&] { trace.push_back("second done"); });
        victim->Kill();  // later in the same pass
    });
    victim = Tweens::DOLocalMoveY(other->transform(), 500.f, 1.f)->OnComplete([&] { trace.push_back("victim done"); });
    // The tween kills itself from its own update callback, once it has passed a quarter of the way
    // from 1 to 3.
    self = Tweens::DOScale(other->transform(), 3.f, 1.f)->OnUpdate([&] {
        if (other->transform()->localScale().x > 1.5f) self->Kill();
    });
    Frames(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"first done"}));
    const float victimY = other->transform()->localPosition().y;
    // The second move is made on frame 6 and takes its first step on frame 7, so its 6 steps end
    // on frame 12. It must still be silent on frame 11.
    Frames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"first done"}));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first done", "second done"}));
    EXPECT_EQ(panel->transform()->localPosition().x, 99.f);
    EXPECT_EQ(other->transform()->localPosition().y, victimY);
    Frames(60);
    EXPECT_LT(other->transform()->localScale().x, 2.f);
    EXPECT_FALSE(self->IsActive());
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfThePass) {
    auto* other = GameObject::Create("other");
    // The kill comes while the manager is still going through its tweens on frame 6. The second
    // tween has then made 5 steps of 60, about 8.3; a sixth would give 10.
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.1f)->OnComplete([] { Tweens::KillAll(); });
    Tweens::DOLocalMoveY(other->transform(), 100.f, 1.f)->SetEase(Ease::Linear);
    Frames(6);
    const float y = other->transform()->localPosition().y;
    EXPECT_NEAR(y, 100.f * 5.f / 60.f, 0.1f);  // it missed the step of the frame in which all were killed
    Frames(10);
    EXPECT_EQ(other->transform()->localPosition().y, y);
}

TEST_F(TweenTest, CompletionThatRestartsItselfPlaysAgain) {
    int calls = 0;
    TweenPtr again;
    again = Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.1f)->SetAutoKill(false)->OnComplete([&] {
        // The count rises before the test, so the first and second completions restart the tween
        // and the third lets it rest. Three runs of 6 frames fit well within the 30.
        if (++calls < 3) again->Restart();
    });
    Frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Y(), 0.f);
}

TEST_F(TweenTest, OverlappingSlidesEndAtTheLaterOnesTarget) {
    // A show, then a hide 0.1 s later: both move the panel, the hide has the last word.
    int shown = 0, hidden = 0;
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.5f)->SetEase(Ease::OutCubic)->OnComplete([&] { ++shown; });
    Frames(6);
    // The hide is made after frame 6 and ends on frame 36. Until frame 30 both tweens write y in
    // each frame, and the show must not pull the panel back after that.
    Tweens::DOLocalMoveY(panel->transform(), -1500.f, 0.5f)->SetEase(Ease::InCubic)->SetAutoKill(false)->OnComplete(
        [&] { ++hidden; });
    Frames(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Y(), -1500.f);
}

TEST_F(TweenTest, KillByTargetTakesTheObjectAndItsWidgets) {
    auto* image = panel->AddComponent<Image>();
    auto* other = GameObject::Create("other");
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 1.f);
    Tweens::DOFade(image, 0.f, 1.f);
    auto kept = Tweens::DOLocalMoveY(other->transform(), 0.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(panel));
    // Killing by object reaches the tweens on its transform and on its image, and returns how many
    // it killed. The tween on the other object is left for KillAll to count.
    EXPECT_EQ(Tweens::Kill(panel), 2);
    EXPECT_FALSE(Tweens::IsTweening(panel));
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenTest, WidgetTweensFadeColourAndFill) {
    auto* image = panel->AddComponent<Image>();
    image->SetColor({1.f, 0.5f, 0.f, 1.f});
    image->SetFillAmount(0.f);
    Tweens::DOFade(image, 0.f, 0.5f);
    // The target of 1.5 lies above the range on purpose: the image ends at 1. The fade must change
    // only alpha and leave the other three channels as set.
    Tweens::DOFillAmount(image, 1.5f, 0.5f);
    Frames(30);
    EXPECT_EQ(image->color(), (Color{1.f, 0.5f, 0.f, 0.f}));
    EXPECT_EQ(image->fillAmount(), 1.f);
    Tweens::DOColor(image, Color::Red(), 0.5f);
    Frames(30);
    EXPECT_EQ(image->color(), Color::Red());
}

TEST_F(TweenTest, ShakeIsRepeatableAndEndsExactlyWhereItStarted) {
    std::vector<float> first, second;
    // Both runs start from the same position with the same arguments, so equal samples show that
    // the shake carries nothing over from one run to the next.
    for (auto* trace : {&first, &second}) {
        panel->transform()->SetLocalPosition({10, 20, 0});
        Tweens::DOShakePosition(panel->transform(), 0.5f, Vec3{30.f, 10.f, 0.f}, 8);
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            trace->push_back(panel->transform()->localPosition().x);
        }
        EXPECT_EQ(panel->transform()->localPosition(), (Vec3{10, 20, 0}));
    }
    EXPECT_EQ(first, second);
    float widest = 0.f;
    for (float x : first) widest = std::max(widest, std::fabs(x - 10.f));
    // The bounds are distances from the rest position at x = 10: above 10 shows a real shake, and
    // 30 is the strength given for x.
    EXPECT_GT(widest, 10.f);
    EXPECT_LE(widest, 30.f);
}

TEST_F(TweenTest, PunchScaleReturnsToTheStart) {
    Tweens::DOPunchScale(panel->transform(), Vec3{0.2f, 0.2f, 0.f}, 0.3f, 4);
    // 0.3 s is 18 frames: after 3 the scale must have left 1, and after the other 15 it must be
    // exactly 1 again.
    Frames(3);
    EXPECT_NE(ScaleX(), 1.f);
    Frames(15);
    EXPECT_EQ(panel->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheOthersGoOn) {
    bool later = false;
    Tweens::DOLocalMoveY(panel->transform(), 0.f, 0.1f)->OnComplete([] { throw std::runtime_error("boom"); });
    // This call falls due on the same frame as the throwing completion and was made after it, so
    // it shows that the exception does not end the pass.
    Tweens::DelayedCall(0.1f, [&] { later = true; });
    Frames(6);
    EXPECT_TRUE(later);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("boom"), std::string::npos);
}

TEST_F(TweenTest, MissingTargetGivesADeadTweenAndAnErrorLine) {
    // A null target still gives a tween object, so chained setters work on it, but it is dead from
    // the start and leaves one error line.
    auto tween = Tweens::DOLocalMoveY(nullptr, 0.f, 0.5f)->SetEase(Ease::Linear);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
}

TEST_F(TweenTest, GenericToTweensAnyValue) {
    Vec2 v{0, 0};
    Color c = Color::Black();
    float f = 0.f;
    // The getter and setter refer to locals of this test, so the tweens must end before those go.
    // All three finish after 30 frames, within the test.
    Tweens::To<Vec2>([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{4, 8}, 0.5f)->SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color::White(), 0.5f)->SetEase(Ease::Linear);
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 2.f, 0.5f)->SetEase(Ease::Linear);  // type from the end value
    Frames(15);
    EXPECT_NEAR(v.y, 4.f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
    EXPECT_NEAR(f, 1.f, 1e-3f);
    Frames(15);
    EXPECT_EQ(v, (Vec2{4, 8}));
    EXPECT_EQ(c, Color::White());
    EXPECT_EQ(f, 2.f);
}

TEST(TweenManagerTest, EachEngineHasItsOwnManager) {
    Log::SetEcho(false);
    // With no engine alive there is no manager, and the check after the loop expects the same once
    // each engine is gone.
    EXPECT_EQ(TweenManager::Current(), nullptr);
    for (int round = 0; round < 3; ++round) {
        // Engines made one after another often share an address: each must get a manager hooked
        // into its own frames.
        Engine engine;
        auto* o = GameObject::Create("o");
        Tweens::DOLocalMoveX(o->transform(), 10.f, 0.1f);
        // The move takes 0.1 s, 6 ticks, so x reaches 10 only if this round's engine steps the
        // manager that holds the tween.
        for (int i = 0; i < 6; ++i) engine.Tick(kFrame);
        EXPECT_EQ(o->transform()->localPosition().x, 10.f) << round;
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);
}

} // namespace
