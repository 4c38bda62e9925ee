/*
 * Feeds presses, moves and releases for a pointer id into the tap recogniser and checks when a
 * release yields a tap point and when it yields nothing.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/TapGesture.h"

using engine::Vec2;
using engine::sdl::TapGesture;

TEST(TapGesture, ReleaseNearThePressTapsWhereTheFingerLifts) {
    TapGesture taps;
    taps.Press(TapGesture::kMouse, {10, 10});
    const auto tap = taps.Release(TapGesture::kMouse, {20, 15});
    ASSERT_TRUE(tap.has_value());
    EXPECT_EQ(*tap, (Vec2{20, 15}));
}

TEST(TapGesture, DragsAndStrayReleasesAreNoTaps) {
    TapGesture taps;
    // Wandered off and came back: a drag.
    taps.Press(1, {0, 0});
    // The release is back at the press point, so the move alone has to spoil the tap.
    taps.Move(1, {300, 0});
    EXPECT_FALSE(taps.Release(1, {0, 0}).has_value());
    // Released far away.
    taps.Press(2, {0, 0});
    EXPECT_FALSE(taps.Release(2, {0, 200}).has_value());
    // Released with no press (the press went to another window).
    EXPECT_FALSE(taps.Release(3, {0, 0}).has_value());
}

TEST(TapGesture, FingersAreTrackedApartAndCancelled) {
    TapGesture taps;
    taps.Press(1, {0, 0});
    taps.Press(2, {500, 500});
    EXPECT_TRUE(taps.Release(2, {505, 500}).has_value());
    EXPECT_TRUE(taps.Release(1, {0, 5}).has_value());
    taps.Press(1, {0, 0});
    // Cancelling forgets the press, so the release that follows counts as a stray one.
    taps.CancelAll();
    EXPECT_FALSE(taps.Release(1, {0, 0}).has_value());
}
