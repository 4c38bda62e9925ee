// A level of the shipped data set played by taps alone, from the deal to the next level, with the
// state saved and read back across scene loads and a restart; and the tutorial level.
#include "game/services/AnalyticsEvents.h"
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

TEST_F(LevelSceneTest, ALevelIsPlayedByTapsFromTheDealToTheNextLevel) {
    Play(kAnimals);
    ASSERT_TRUE(Game()->IsPlayable());
    const std::u16string first = Game()->GetWinWord();
    ASSERT_EQ(first, u"Cat");
    TapLetters(first);
    EXPECT_EQ(RowShows(), u"CAT");
    ASSERT_TRUE(Active(kNextLevel));
    EXPECT_EQ(Coins(), 110);

    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(2);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetWinWord(), u"Dog");
    EXPECT_FALSE(Active(kNextLevel));
    EXPECT_EQ(RowShows(), u"");
    {
        const GameData saved = SavedState();
        EXPECT_TRUE(saved.AllCategories[0]->Levels[0]->IsCompleted);
        EXPECT_EQ(saved.CurrentPlayer->Coins, 110);
        EXPECT_EQ(saved.CurrentPlayer->showInterstitial, 1);
    }

    // Half of the next word, then back to the category list and a new start of the game.
    TapLetters(u"Do");
    ASSERT_TRUE(runner.Tap(kBack));
    runner.Frames(1);
    ASSERT_TRUE(Active(kCategoryMarker));
    runner.Restart();
    runner.LoadScene("TestPlay");
    runner.Frames(2);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetWinWord(), u"Dog");
    EXPECT_EQ(RowShows(), u"DO");
    EXPECT_EQ(Coins(), 110);
    TapLetters(u"g");
    EXPECT_TRUE(Active(kNextLevel));
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(SavedState().CurrentPlayer->Coins, 120);
}

TEST_F(LevelSceneTest, TheTutorialLevelPlaysInWordOrderWithoutAPrizeAndEndsTheTutorial) {
    std::vector<std::string> events;
    AnalyticsEvents::SetSink([&](std::string_view name) { events.emplace_back(name); });
    Player().isTutorialModeDone = false;
    Play(kAnimals);
    ASSERT_TRUE(Game()->isTutorialMode);
    ASSERT_EQ(SlotShows(1) + SlotShows(2) + SlotShows(3), u"CAT");

    runner.Tap(Slot(1));
    runner.Tap(Slot(2));
    runner.Tap(Slot(3));
    EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_TRUE(Active(kNextLevel));
    EXPECT_EQ(Coins(), 100);
    // The tutorial's own buttons stay; its skip label now reads "done".
    EXPECT_TRUE(Game()->HintButton->interactable());
    EXPECT_EQ(Game()->SkipText->text(), u"Done");
    EXPECT_EQ(events, std::vector<std::string>(3, ConstantsManager::TutorialStepThree));

    ASSERT_TRUE(runner.Tap(kBack));
    runner.Frames(1);
    EXPECT_TRUE(Player().isTutorialModeDone);
    EXPECT_TRUE(SavedState().CurrentPlayer->isTutorialModeDone);
    EXPECT_EQ(Stored(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY), ConstantsManager::FIRST_LOAD_START_SCENE_FALSE);
    EXPECT_EQ(events.back(), ConstantsManager::TutorialStepFour);
    // The tutorial ends where it is: no scene is loaded.
    EXPECT_FALSE(Active(kCategoryMarker));
    EXPECT_NE(Game(), nullptr);
    AnalyticsEvents::SetSink(nullptr);
}

TEST_F(LevelSceneTest, TutorialModeNeedsATutorialLevel) {
    Player().isTutorialModeDone = false;
    Play(kSport);
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_TRUE(Active(kCategoryMarker));
}
