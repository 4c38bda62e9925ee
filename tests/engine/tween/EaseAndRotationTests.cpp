/*
 * Checks easing curves against worked values, then plays rotation tweens on a ticking engine. The
 * curve tests call the evaluator directly and need no engine. The rotation tests create objects,
 * start linear half-second turns and tick at 60 Hz, reading the angle after 15 ticks, half way,
 * and after 30, at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(EaseTest, SamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad is 2t - t^2, so 0.25 gives 0.5 - 0.0625 = 0.4375. The two Back samples leave the
    // range 0 to 1 because those curves overshoot, and they mirror each other: 1 - 1.0876975 =
    // -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},  {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The loop covers every curve only while OutBack has the highest value in the enum.
    for (int e = 0; e <= static_cast<int>(Ease::OutBack); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.f) << e;
    }
}

class RotationTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

TEST_F(RotationTest, TurnsTheShortestWay) {
    struct Case {
        float from;
        float to;
        float turn;  // signed turn taken
    };
    // From 90 to -450 is -540, which is half a turn once whole turns are dropped; that tie counts
    // as +180.
    const Case cases[] = {{350.f, 10.f, 20.f}, {10.f, 350.f, -20.f}, {0.f, 180.f, 180.f},
                          {-170.f, 170.f, -20.f}, {0.f, 55.f, 55.f}, {55.f, -55.f, -110.f},
                          {720.f, 0.f, 0.f},      {90.f, -450.f, 180.f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Tweens::DeltaAngle(c.from, c.to), c.turn, 1e-4f) << c.from << " -> " << c.to;
        auto* o = GameObject::Create("o");
        o->transform()->SetLocalRotationZ(c.from);
        Tweens::DOLocalRotate(o->transform(), c.to, 0.5f)->SetEase(Ease::Linear);
        for (int i = 0; i < 15; ++i) engine.Tick(kFrame);
        EXPECT_NEAR(o->transform()->localRotationZ(), c.from + c.turn / 2.f, 1e-2f) << c.from << " -> " << c.to;
        for (int i = 0; i < 15; ++i) engine.Tick(kFrame);
        // The tween ends on the angle asked for, not on start plus turn: 350 to 10 passes 360 half
        // way and then reads 10, not 370.
        EXPECT_EQ(o->transform()->localRotationZ(), c.to) << c.from << " -> " << c.to;
    }
}

TEST_F(RotationTest, WorldRotationUnderARotatedParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetLocalRotationZ(30.f);
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalRotationZ(320.f);  // 350 in the world
    // The short way from 350 to 10 is +20, so half way the world angle is 360.
    Tweens::DORotate(child->transform(), 10.f, 0.5f)->SetEase(Ease::Linear);
    for (int i = 0; i < 15; ++i) engine.Tick(kFrame);
    EXPECT_NEAR(child->transform()->rotationZ(), 360.f, 1e-2f);
    for (int i = 0; i < 15; ++i) engine.Tick(kFrame);
    EXPECT_NEAR(child->transform()->rotationZ(), 10.f, 1e-4f);
}

} // namespace
