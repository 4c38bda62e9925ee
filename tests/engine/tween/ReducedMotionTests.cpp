/*
 * Plays tweens with reduced motion switched on and checks which ones are cut short. Moves, scales,
 * fills and turns finish on the next frame, an endless pulse stays at its start, fades shorten,
 * and waits and colour changes keep their length. The fixture sets the mode before a test makes
 * its tweens, and the last test switches it off again first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ReducedMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        panel = GameObject::Create("panel");
        image = panel->AddComponent<Image>();
        Tweens::SetReducedMotion(true);
    }
    // The mode is set through a static call, not on this fixture's engine, so it is put back
    // before the next test.
    void TearDown() override { Tweens::SetReducedMotion(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }

    Engine engine;
    GameObject* panel = nullptr;
    Image* image = nullptr;
};

// Every kind of motion reaches its end state on the next frame and runs its completion action
// there, once.
TEST_F(ReducedMotionTest, MotionsEndOnTheNextFrameWithTheirCompletionActions) {
    int done = 0;
    const auto count = [&] { ++done; };
    Transform* t = panel->transform();
    Tweens::DOLocalMoveY(t, 300.f, 0.5f)->OnComplete(count);
    Tweens::DOScale(t, 2.f, 0.6f)->OnComplete(count);
    Tweens::DOFillAmount(image, 0.25f, 1.f)->OnComplete(count);
    // The turns end at 0, where they also began, so the angle alone would not show that the
    // sequence ran; the fourth completion does.
    Tweens::NewSequence()
        ->Append(Tweens::DOLocalRotate(t, 55.f, 0.25f))
        ->Append(Tweens::DOLocalRotate(t, -55.f, 0.25f))
        ->Append(Tweens::DOLocalRotate(t, 0.f, 0.25f))
        ->OnComplete(count);
    Frames(1);
    EXPECT_EQ(done, 4);
    EXPECT_FLOAT_EQ(t->localPosition().y, 300.f);
    EXPECT_FLOAT_EQ(t->localScale().x, 2.f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(t->localRotationZ(), 0.f);
    // A further second outlasts the longest duration asked for above, so a completion that fired
    // again would show in the count.
    Frames(60);
    EXPECT_EQ(done, 4);
}

// An endless pulse would jump between its ends: it rests where it starts instead.
TEST_F(ReducedMotionTest, AnEndlessPulseRestsAtItsStart) {
    Transform* t = panel->transform();
    Tweens::DOScale(t, 1.2f, 0.4f)->SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_FLOAT_EQ(t->localScale().x, 1.f) << "frame " << i;
    }
}

// Fades stay, shortened; waits and colour changes keep their time.
TEST_F(ReducedMotionTest, FadesAreQuickAndWaitsAndColoursKeepTheirTime) {
    bool faded = false, waited = false, coloured = false;
    Tweens::DOFade(image, 0.f, 1.f)->OnComplete([&] { faded = true; });
    Tweens::DelayedCall(0.5f, [&] { waited = true; });
    Tweens::DOColor(image, Color::Black(), 0.5f)->OnComplete([&] { coloured = true; });
    // Adding 0.5 before the cast rounds to the nearest frame, and one frame is added as margin: a
    // 0.1 s fade would give 7. The result must stay below 30 frames, or the half-second wait and
    // colour change would be over too.
    Frames(1 + static_cast<int>(Tweens::kQuickFadeSeconds * 60.0 + 0.5));
    EXPECT_TRUE(faded);
    EXPECT_FALSE(waited);
    EXPECT_FALSE(coloured);
    Frames(30);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(coloured);
}

TEST_F(ReducedMotionTest, TurnedOffMotionsTakeTheirTimeAgain) {
    Tweens::SetReducedMotion(false);
    bool done = false;
    Tweens::DOLocalMoveY(panel->transform(), 300.f, 0.5f)->OnComplete([&] { done = true; });
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_LT(panel->transform()->localPosition().y, 300.f);
}

} // namespace
