/*
 * Loads picture scenes and checks how taps on the cover open circular masks and how those openings
 * are paid for, saved and shown again. The tests change setup first, since Enter() builds the
 * scene from it, and then send taps. A tap that goes through enables the next mask in order, adds
 * a Point to the level, turns off the matching hint icon and, from the fourth opening on, takes a
 * coin. TapPicture only tells whether the tap was delivered; Manager()->isValidOperation tells
 * whether it opened a mask, so a refused tap still returns true.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureSceneFixture.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/TapRouter.h"

using namespace picture_test;
using engine::Vec2;
using engine::Vec3;

namespace {

// A diameter, not a radius: 4% of 810000 is 32400, a circle of radius 101.554, and twice 101.55 is
// 203.1.
constexpr float kSmall = 203.1f;  // 4% of 900 x 900
// Likewise 72900 gives a radius of 152.331, and twice 152.33 is 304.66. The tests compare these
// two with ==, so they must match the rounded sizes to the last digit.
constexpr float kBig = 304.66f;   // 9% of 900 x 900

// Loads the scene by hand instead of through Enter(), so that the state after the first frame can
// be seen before the second one creates the masks and icons.
TEST_F(PictureSceneTest, MasksAndIconsAppearOneFrameAfterTheFirstFrame) {
    engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, kSport);
    DataManager::SharedGameData()->CurrentPlayer->isTutorialModeDone = true;
    runner.LoadScene("Picture");
    runner.Frames(1);
    ASSERT_TRUE(Manager());
    EXPECT_TRUE(Manager()->GetCircleMasks().empty());
    EXPECT_TRUE(Manager()->GetHints().empty());
    ASSERT_TRUE(TheLevel()) << "the level controller hands over its level while it is created";

    runner.Frames(1);
    const auto& masks = Manager()->GetCircleMasks();
    // Three small masks and three big ones; the small ones come first and are the free openings.
    ASSERT_EQ(masks.size(), 6u);
    for (size_t k = 0; k < masks.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(masks[k]);
        EXPECT_NE(dynamic_cast<engine::CircleMask*>(masks[k].get()), nullptr);
        EXPECT_FALSE(masks[k]->enabled());
        EXPECT_EQ(masks[k]->gameObject()->Path(), std::string(kArea) + "/ContainerMask/Mask" + std::to_string(k));
        const float d = k < 3 ? kSmall : kBig;
        EXPECT_EQ(masks[k]->transform()->size(), (Vec2{d, d}));
    }
    ASSERT_EQ(Manager()->GetHints().size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Icon(k)->IsOn());
        EXPECT_EQ(Icon(k)->gameObject()->Path(), std::string(kArea) + "/HintsContainer/Hint" + std::to_string(k));
        EXPECT_EQ(Icon(k)->GetComponent<engine::Image>()->sprite(), Icon(k)->HintEnabled);
    }
    // Free icons first, in a row from left to right.
    EXPECT_NE(Icon(0)->HintEnabled, Icon(3)->HintEnabled);
    // Starts at 1 because each icon is compared with its left neighbour.
    for (size_t k = 1; k < 6; ++k)
        EXPECT_GT(Icon(k)->transform()->position().x, Icon(k - 1)->transform()->position().x);
    // Nothing opened yet: the cover is whole.
    EXPECT_EQ(CoverAlphaAt(OnPicture(0, 0)), 255);
}

// Runs through all six masks with more coins than needed, so that the refusal at the end can only
// come from having no mask left.
TEST_F(PictureSceneTest, FreeThenPaidThenExhausted) {
    Enter();
    engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_ON);
    ThePlayer().Coins = 5;
    const Vec2 taps[] = {OnPicture(-300, 300), OnPicture(0, 300),  OnPicture(300, 300),
                         OnPicture(-300, -300), OnPicture(0, -300), OnPicture(300, -300)};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // Removes the save of the previous tap, so the count read below must come from the save
        // this tap makes.
        engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
        ASSERT_TRUE(TapPicture(taps[k]));
        const bool paid = k >= 3;
        EXPECT_TRUE(Manager()->isValidOperation);
        ASSERT_EQ(TheLevel()->Points.size(), static_cast<size_t>(k + 1));
        // One coin for each paid tap: k = 3, 4, 5 leaves 5 - 1, 5 - 2 and 5 - 3, that is 4, 3 and
        // 2.
        EXPECT_EQ(ThePlayer().Coins, paid ? 5 - (k - 2) : 5);
        EXPECT_TRUE(Mask(static_cast<size_t>(k))->enabled());
        // The size goes into the stored point along with the place, which is what lets a later
        // load restore the mask as it was.
        EXPECT_EQ(TheLevel()->Points.back()->size, paid ? kBig : kSmall);
        EXPECT_EQ(EffectsPlayed().back(), paid ? "open_picture_coins" : "open_picture_free");
        EXPECT_FALSE(Icon(static_cast<size_t>(k))->IsOn());
        // The last tap has no icon after it to look at.
        if (k + 1 < 6) {
            EXPECT_TRUE(Icon(static_cast<size_t>(k + 1))->IsOn());
        }
        EXPECT_EQ(SavedPoints(), k + 1) << "saved after the tap";
    }
    EXPECT_EQ(EffectsPlayed().size(), 6u);

    // Every mask is open: a tap changes nothing, plays nothing, costs nothing, but still saves.
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
    // True because the picture took the tap; the next line shows that nothing was opened.
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_FALSE(Manager()->isValidOperation);
    EXPECT_EQ(TheLevel()->Points.size(), 6u);
    // Coins are still left, so it was not the price that stopped the tap.
    EXPECT_EQ(ThePlayer().Coins, 2);
    EXPECT_EQ(EffectsPlayed().size(), 6u);
    EXPECT_EQ(SavedPoints(), 6);
}

TEST_F(PictureSceneTest, PaidTapWithoutCoinsOpensNothing) {
    Enter();
    engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_ON);
    ThePlayer().Coins = 0;
    // Uses up the three free openings at x = -200, 0 and 200, so the next tap is the first that
    // costs a coin.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(TapPicture(OnPicture(-200.f + 200.f * static_cast<float>(k), 0)));
    ASSERT_EQ(TheLevel()->Points.size(), 3u);
    EXPECT_EQ(ThePlayer().Coins, 0) << "free openings cost nothing";

    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
    // Counted before the refused tap, so any sound it played would show as a difference.
    const size_t sounds = EffectsPlayed().size();
    EXPECT_TRUE(TapPicture(OnPicture(0, 200)));
    EXPECT_FALSE(Manager()->isValidOperation);
    EXPECT_EQ(ThePlayer().Coins, 0);
    EXPECT_EQ(TheLevel()->Points.size(), 3u);
    EXPECT_FALSE(Mask(3)->enabled());
    EXPECT_TRUE(Icon(3)->IsOn());
    EXPECT_EQ(EffectsPlayed().size(), sounds);
    EXPECT_EQ(SavedPoints(), 3) << "a refused tap still saves";

    // With a coin the same tap goes through.
    ThePlayer().Coins = 1;
    EXPECT_TRUE(TapPicture(OnPicture(0, 200)));
    EXPECT_TRUE(Manager()->isValidOperation);
    EXPECT_EQ(ThePlayer().Coins, 0);
    // The refused tap did not use up its turn: the same mask, index 3, is the one that opens now.
    EXPECT_TRUE(Mask(3)->enabled());
}

TEST_F(PictureSceneTest, MasksSitWhereTheFingerWas) {
    // A window of another size: the camera turns window pixels into canvas units.
    setup.window = {720.f, 1280.f};
    Enter();
    const Vec2 pixel{500.f, 300.f};
    const Vec2 world = engine::Camera::ScreenToWorld(setup.window, pixel);
    // Goes through the router in window pixels, so the conversion to canvas units is part of what
    // is tested.
    ASSERT_TRUE(engine::TapRouter::TapAtScreen(pixel).delivered);
    ASSERT_EQ(TheLevel()->Points.size(), 1u);
    const Vec3 at = Mask(0)->transform()->position();
    EXPECT_NEAR(at.x, world.x, 1e-3f);
    EXPECT_NEAR(at.y, world.y, 1e-3f);
    EXPECT_EQ(Mask(0)->transform()->localPosition().z, 0.f);
    const auto& point = *TheLevel()->Points[0];
    EXPECT_EQ(point.pointX, at.x);
    EXPECT_EQ(point.pointY, at.y);
    EXPECT_EQ(point.pointZ, at.z);
    EXPECT_EQ(point.size, kSmall) << "the picture area measures the same on every window";

    // Two taps on one spot open two masks there; a tap near the edge is not pulled inwards.
    ASSERT_TRUE(engine::TapRouter::TapAtScreen(pixel).delivered);
    EXPECT_EQ(Mask(1)->transform()->position(), at);
    // The picture reaches 450 from its centre, so a mask of radius about 101 placed at 440 hangs
    // well over the edge and must stay there.
    const Vec2 edge = OnPicture(440, -440);
    ASSERT_TRUE(TapPicture(edge));
    EXPECT_EQ(Mask(2)->transform()->position(), (Vec3{edge.x, edge.y, 0.f}));

    // Taps beside the picture are not the picture's.
    EXPECT_FALSE(TapPicture(OnPicture(0, 520)));
    // 520 lies beyond the half side of 450, so the tap is not delivered and no point is added to
    // the three above.
    EXPECT_EQ(TheLevel()->Points.size(), 3u);
}

TEST_F(PictureSceneTest, CoverIsClearedWhereMasksOpen) {
    Enter();
    ThePlayer().Coins = 10;
    const Vec2 free = OnPicture(-250, 250);
    const Vec2 paid = OnPicture(200, -200);
    // The first three taps share one spot just to spend the free openings; the fourth is then paid
    // and opens a big mask.
    for (const Vec2 at : {free, free, free, paid}) ASSERT_TRUE(TapPicture(at));
    runner.Frames(1);
    EXPECT_EQ(CoverAlphaAt(free), 0);
    // 90 is inside the small radius of about 101.5, while the 130 checked further down is outside
    // it.
    EXPECT_EQ(CoverAlphaAt(free + Vec2{90, 0}), 0);
    EXPECT_EQ(CoverAlphaAt(paid), 0);
    EXPECT_EQ(CoverAlphaAt(paid + Vec2{0, 140}), 0) << "the big mask's radius is over 150";
    EXPECT_EQ(CoverAlphaAt(OnPicture(-250, -250)), 255);
    EXPECT_EQ(CoverAlphaAt(free + Vec2{0, -130}), 255) << "the small mask's radius is about 100";

    // Once the holes are cut, idle frames must leave the cover alone: a changed revision or a
    // higher count would mean work repeated on every frame.
    const uint64_t revision = Cover()->sprite()->revision();
    const auto stats = Cover()->stats();
    runner.Frames(20);
    EXPECT_EQ(Cover()->sprite()->revision(), revision);
    EXPECT_EQ(Cover()->stats().cuts, stats.cuts);
    EXPECT_EQ(Cover()->stats().rebuilds, stats.rebuilds);
}

TEST_F(PictureSceneTest, ResumedLevelShowsTheSameHoles) {
    Enter();
    ThePlayer().Coins = 10;
    const Vec2 taps[] = {OnPicture(-300, 0), OnPicture(0, 0), OnPicture(300, 0), OnPicture(0, 300)};
    for (const Vec2 at : taps) ASSERT_TRUE(TapPicture(at));
    // Three free openings and one paid: 10 - 1.
    ASSERT_EQ(ThePlayer().Coins, 9);
    std::vector<Vec3> positions;
    std::vector<Vec2> sizes;
    for (size_t k = 0; k < 4; ++k) {
        // Copied by value, because the masks are looked up again in a newly loaded scene after the
        // restart.
        positions.push_back(Mask(k)->transform()->position());
        sizes.push_back(Mask(k)->transform()->size());
    }

    // A new process on the same data, on a screen where the picture area is smaller: restored
    // masks keep their saved size, new ones take theirs from the current area.
    runner.Restart();
    setup.options.side = 600.f;
    Enter();
    ASSERT_TRUE(TheLevel());
    ASSERT_EQ(TheLevel()->Points.size(), 4u);
    ASSERT_EQ(Manager()->GetCircleMasks().size(), 6u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Mask(k)->enabled());
        EXPECT_EQ(Mask(k)->transform()->position(), positions[k]);
        EXPECT_EQ(Mask(k)->transform()->size(), sizes[k]);
        EXPECT_FALSE(Icon(k)->IsOn());
        EXPECT_EQ(Icon(k)->GetComponent<engine::Image>()->sprite(), Icon(k)->HintDisabled);
    }
    for (size_t k = 4; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Mask(k)->enabled());
        EXPECT_TRUE(Icon(k)->IsOn());
        // The unopened masks follow the smaller area: 9% of 600 x 600 is 32400, a diameter of
        // about 203 instead of 304.66.
        EXPECT_LT(Mask(k)->transform()->size().x, kBig);
    }
    // Restoring four openings, one of them a paid one, takes no coins again.
    EXPECT_EQ(ThePlayer().Coins, 9);
    runner.Frames(1);
    EXPECT_EQ(CoverAlphaAt(taps[1]), 0);

    // The next tap is the fifth opening: paid.
    ASSERT_TRUE(TapPicture(OnPicture(-200, 200)));
    // The price depends on the points already in the level, not on taps since the load; counting
    // from zero would have made this one free.
    EXPECT_EQ(ThePlayer().Coins, 8);
    EXPECT_TRUE(Mask(4)->enabled());
    EXPECT_FALSE(Icon(4)->IsOn());
    EXPECT_TRUE(Icon(5)->IsOn());
}

// Unlike the test before, there is no restart: the scene is entered twice in the same run.
TEST_F(PictureSceneTest, ReloadedSceneShowsTheSameHoles) {
    Enter();
    const Vec2 at = OnPicture(120, -80);
    ASSERT_TRUE(TapPicture(at));
    // Reloading reads the saved state back; only what was saved survives.
    Enter();
    ASSERT_EQ(TheLevel()->Points.size(), 1u);
    EXPECT_TRUE(Mask(0)->enabled());
    EXPECT_EQ(Mask(0)->transform()->position(), (Vec3{at.x, at.y, 0.f}));
    EXPECT_FALSE(Icon(0)->IsOn());
    EXPECT_TRUE(Icon(1)->IsOn());
}

TEST_F(PictureSceneTest, DebugModeKeepsOpeningsInMemoryOnly) {
    Enter();
    ThePlayer().Debug_Mode = true;
    // Clears whatever entering the scene may have saved, so a key found at the end could only come
    // from the two taps.
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
    ASSERT_TRUE(TapPicture(OnPicture(0, 0)));
    ASSERT_TRUE(TapPicture(OnPicture(100, 0)));
    EXPECT_EQ(TheLevel()->Points.size(), 2u);
    EXPECT_TRUE(Mask(1)->enabled());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));
}

TEST_F(PictureSceneTest, SoundFollowsTheStoredSwitch) {
    Enter();
    engine::PlayerPrefs::DeleteKey(ConstantsManager::SOUND_KEY);
    // With no stored value the switch counts as off, so the tap opens its mask without a sound.
    ASSERT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_TRUE(EffectsPlayed().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY), ConstantsManager::SOUND_OFF);
    EXPECT_TRUE(Mask(0)->enabled()) << "a silent opening is still an opening";
}

TEST_F(PictureSceneTest, TapWithoutALevelOpensNothing) {
    setup.controller = false;
    Enter();
    ASSERT_FALSE(TheLevel());
    ASSERT_EQ(Manager()->GetCircleMasks().size(), 6u);
    for (size_t k = 0; k < 6; ++k) EXPECT_FALSE(Icon(k)->IsOn()) << "no level, no openings to offer";
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
    // Even with no level to add a point to, the tap is delivered and the state is saved.
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_FALSE(Manager()->isValidOperation);
    for (size_t k = 0; k < 6; ++k) EXPECT_FALSE(Mask(k)->enabled());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));

    // A level handed over late shows at once; without a controller a paid opening cannot be
    // charged, so it does not open.
    auto level = DataManager::I()->GameData->AllCategories.at(1)->GetCurrentLevel();
    ASSERT_TRUE(level);
    // A size of 150 is neither that of a small mask nor of a big one, so finding it on the mask
    // proves it was read from the point.
    level->Points.push_back(std::make_shared<Point>(10.f, 320.f, 0.f, 150.f));
    // No frame is run after this call, so the mask has to be enabled by the call itself.
    Manager()->CurrentLevel(level);
    EXPECT_TRUE(Mask(0)->enabled());
    EXPECT_EQ(Mask(0)->transform()->size(), (Vec2{150.f, 150.f}));
    ThePlayer().Coins = 10;
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    // The restored point counts as the first free opening and these two taps as the rest, which
    // makes the next tap a paid one.
    EXPECT_EQ(level->Points.size(), 3u);
    engine::Log::Clear();
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_FALSE(Manager()->isValidOperation);
    EXPECT_EQ(level->Points.size(), 3u);
    // Ten coins would have been enough; the tap was refused for want of a controller to charge
    // them, and that is logged as one error.
    EXPECT_EQ(ThePlayer().Coins, 10);
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
}

TEST_F(PictureSceneTest, NoMasksMeansEveryTapOnlySaves) {
    // Both counts have to be zero before Enter(), as the masks and icons are created from them.
    setup.options.countSmallClick = 0;
    setup.options.countBigClick = 0;
    Enter();
    EXPECT_TRUE(Manager()->GetCircleMasks().empty());
    EXPECT_TRUE(Manager()->GetHints().empty());
    EXPECT_EQ(engine::GameObject::Find(std::string(kArea) + "/HintsContainer")->transform()->childCount(), 0);
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_FALSE(Manager()->isValidOperation);
    EXPECT_TRUE(TheLevel()->Points.empty());
    EXPECT_EQ(SavedPoints(), 0);
}

TEST_F(PictureSceneTest, SaveWithMoreOpeningsThanMasksShowsWhatFits) {
    Enter();
    for (int k = 0; k < 8; ++k)
        TheLevel()->Points.push_back(std::make_shared<Point>(static_cast<float>(k * 10), 300.f, 0.f, 100.f));
    // Drops earlier messages, so the single error expected below belongs to the call that follows.
    engine::Log::Clear();
    Manager()->GetStartImageData();
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(Mask(k)->enabled());
    // Two points have no mask, yet one error is logged for the whole save and not one for each.
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_FALSE(Manager()->isValidOperation);
    // The points that did not fit stay in the level: none is cut off and the refused tap adds
    // none.
    EXPECT_EQ(TheLevel()->Points.size(), 8u);
}

TEST_F(PictureSceneTest, TutorialPictureOpensMasksToo) {
    setup.tutorial = true;
    Enter();
    // Must hold before the cast further down, which converts to this type without checking.
    ASSERT_NE(dynamic_cast<ImageManagerTutorial*>(Manager()), nullptr);
    ASSERT_TRUE(TapPicture(OnPicture(0, 0)));
    EXPECT_TRUE(Manager()->isValidOperation);
    EXPECT_TRUE(Mask(0)->enabled());

    // Without its tutorial controller the tap is handled just the same.
    static_cast<ImageManagerTutorial*>(Manager())->TutorialController = nullptr;
    ASSERT_TRUE(TapPicture(OnPicture(50, 0)));
    EXPECT_TRUE(Mask(1)->enabled());
}

TEST_F(PictureSceneTest, SolvedPictureTakesNoMoreTaps) {
    Enter();
    ASSERT_TRUE(TapPicture(OnPicture(0, 0)));
    // The level controller switches the cover off on a solved level.
    parts.HideImage->SetEnabled(false);
    // With the cover disabled the tap is not even delivered, unlike a refused tap, which returns
    // true.
    EXPECT_FALSE(TapPicture(OnPicture(100, 0)));
    EXPECT_EQ(TheLevel()->Points.size(), 1u);
}

} // namespace
