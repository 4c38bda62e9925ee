/*
 * Slides a dialog panel in and out in a headless engine and checks its height and its callback at
 * exact frames. The fixture places the panel at the hidden height, attaches the component and runs
 * one frame before a test calls Show or Hide, because that frame records the resting place Hide
 * returns to. A slide lasts 30 frames here unless a test sets another duration.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "game/categories/DialogCntrl.h"

using namespace engine;

namespace {

constexpr float kHiddenY = -1500.f;

class DialogCntrlTest : public ::testing::Test {
protected:
    DialogCntrlTest() : runner(HeadlessRunner::Options{}) {
        auto* panel = GameObject::Create("Panel");
        panel->transform()->SetLocalPosition({40.f, kHiddenY, 0.f});
        dialog = panel->AddComponent<DialogCntrl>();
        dialog->TargetPositionY = 100.f;
        runner.Frames(1);  // the panel's first frame records where it rests
    }
    float Y() const { return dialog->transform()->localPosition().y; }

    HeadlessRunner runner;
    DialogCntrl* dialog = nullptr;
};

TEST_F(DialogCntrlTest, ShowArrivesAfterHalfASecondAndRunsTheActionThen) {
    int done = 0;
    dialog->Show([&] { ++done; });
    // Frame 29 is one short of the end, so the panel must be on its way and the action not yet
    // run.
    runner.Frames(29);
    EXPECT_EQ(done, 0);
    EXPECT_GT(Y(), kHiddenY);
    EXPECT_LT(Y(), 100.f);
    runner.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(Y(), 100.f);
    EXPECT_FLOAT_EQ(dialog->transform()->localPosition().x, 40.f);  // only y moves
    runner.Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogCntrlTest, HideRightAfterShowEndsAtTheRestingPlace) {
    dialog->Show();
    // One frame leaves the panel just off its resting place, so Hide takes over a running slide
    // and must still end at kHiddenY, not at the height where it was called.
    runner.Frames(1);
    dialog->Hide();
    runner.Seconds(1.0);
    EXPECT_FLOAT_EQ(Y(), kHiddenY);
}

TEST_F(DialogCntrlTest, HideOnAHiddenPanelDoesNotMoveButStillReportsAfterTheSlide) {
    int done = 0;
    dialog->Hide([&] { ++done; });
    runner.Frames(15);
    EXPECT_FLOAT_EQ(Y(), kHiddenY);
    EXPECT_EQ(done, 0);
    runner.Frames(15);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogCntrlTest, ShowThenHideThenShowAgainUsesTheSceneDuration) {
    // A quarter of a second is 15 frames, half of what the other tests wait for.
    dialog->DurationAnimation = 0.25f;
    int shown = 0;
    dialog->Show([&] { ++shown; });
    runner.Frames(15);
    EXPECT_EQ(shown, 1);
    dialog->Hide();
    runner.Frames(15);
    EXPECT_FLOAT_EQ(Y(), kHiddenY);
    dialog->Show([&] { ++shown; });
    runner.Frames(15);
    EXPECT_EQ(shown, 2);
    EXPECT_FLOAT_EQ(Y(), 100.f);
}

TEST_F(DialogCntrlTest, PanelDestroyedMidSlideEndsQuietly) {
    int done = 0;
    dialog->Show([&] { ++done; });
    runner.Frames(5);
    // The slide is cut after 5 frames; the 60 that follow would reveal a callback that outlived
    // its panel.
    Object::Destroy(dialog->gameObject());
    runner.Frames(60);
    EXPECT_EQ(done, 0);
}

} // namespace
