// The way between the two scenes: from a tile to its level and back, by the back button and by
// the next-level button after a category's last level.
#include "tests/scenes/CategorySelectionSceneFixture.h"

#include "engine/platform/SettingsDatabase.h"

using namespace hub_scene_test;

namespace {

constexpr const char* kLevelBack = "Canvas/Screen/TopBar/BackButton";
constexpr const char* kNextLevel = "Canvas/Screen/NextLevelButton";

} // namespace

TEST_F(CategorySelectionSceneTest, APlayedLevelRaisesItsTilesPercentageOnTheWayBack) {
    Enter();
    ASSERT_EQ(TextAt(OpenedTile(1) + "/Percents"), u"0%");
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kStart));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY), kSport);
    runner.Frames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
    ASSERT_TRUE(Level());
    EXPECT_EQ(Level()->CurrentCategory(), CategoryNamed(kSport));

    SolveLevel();
    runner.Seconds(1.5);
    // The next level of the same category, in a fresh level scene; then back to the hub.
    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
    ASSERT_TRUE(runner.Tap(kLevelBack));
    runner.Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_FALSE(Active(kInitial));
    EXPECT_EQ(TextAt(OpenedTile(1) + "/Percents"), u"1%");
    EXPECT_EQ(TextAt(kBalance), u"110");
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Frames(2);
    EXPECT_EQ(TextAt(kDetails + "/CompletionNumber"), u"1");
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(CategorySelectionSceneTest, TheNextLevelButtonAfterACategorysLastLevelLeadsBackToTheHub) {
    const auto food = CategoryNamed(kFood);
    for (size_t i = 0; i + 1 < food->Levels.size(); ++i) food->Levels[i]->IsCompleted = true;
    Enter();
    // The third tile juts out past the screen's edge: a finger taps its visible part.
    engine::Transform* tile = At(OpenedTile(2))->transform();
    ASSERT_TRUE(runner.TapAt({tile->position().x - tile->size().x / 2.f + 40.f, tile->position().y}));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kStart));
    runner.Frames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
    SolveLevel();
    runner.Seconds(1.5);
    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_COMPLETED_CATEGORY), kFood);
    EXPECT_TRUE(Active(OpenedTile(2)));
    EXPECT_TRUE(DataManager::SharedGameData()->AllCategories[2]->Levels.back()->IsCompleted);
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// A save that fails in the hub (a paid-for tap, a language change) is told on the hub too.
TEST_F(CategorySelectionSceneTest, TheHubShowsTheNoticeWhenProgressCannotBeSaved) {
    Enter();
    EXPECT_FALSE(Active("Canvas/SaveNotice/Panel"));
    engine::SettingsDatabase::InjectWriteFailureForTesting(engine::SettingsDatabase::Failure::Full);
    DataManager::I()->SaveGameState();
    runner.Frames(1);
    EXPECT_TRUE(Active("Canvas/SaveNotice/Panel"));
    engine::SettingsDatabase::InjectWriteFailureForTesting(engine::SettingsDatabase::Failure::None);
    DataManager::I()->SaveGameState();
    runner.Frames(1);
    EXPECT_FALSE(Active("Canvas/SaveNotice/Panel"));
}
