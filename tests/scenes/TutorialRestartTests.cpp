// The tutorial survives the game being quit or killed at any step, and only the tutorial
// category's tile leads into it.
#include <functional>

#include "game/categories/CategoryList.h"
#include "tests/scenes/TutorialLayerFixture.h"

using namespace tutorial_test;

namespace {

constexpr int kPictureStep = static_cast<int>(ConstantsManager::StepsTutorial::CLICK_ON_IMAGE);

} // namespace

// A quit or a kill at each point of the first start leaves a game that goes on from the
// tutorial's category step (or from where the player was before it) and can be finished by taps.
TEST_F(TutorialTest, AQuitOrKillAtAnyStepLeavesATutorialThatCanStillBeFinished) {
    struct Case {
        const char* name = "";
        // Taps up to the moment the game ends.
        std::function<void(TutorialTest&)> upTo = nullptr;
        bool quit = false;
        // Where the restarted game opens.
        bool initialScreen = false;
    };
    const auto categoryStep = [](TutorialTest& t) { t.ToCategoryStep(); };
    const auto pictureStep = [](TutorialTest& t) {
        t.ToPictureStep();
        ASSERT_TRUE(t.TapPoint(0));
    };
    const auto letterStep = [](TutorialTest& t) {
        t.ToLetterStep();
        ASSERT_TRUE(t.runner.Tap(Slot(0)));
    };
    const auto finish = [](TutorialTest& t) {
        t.ToLetterStep();
        t.SpellWord();
    };
    const std::vector<Case> cases{
        {"initial screen, killed", [](TutorialTest& t) { t.FirstStart(); t.Enter(); }, false, true},
        {"category step, killed", categoryStep, false, false},
        {"category step, quit", categoryStep, true, false},
        {"picture step, killed", pictureStep, false, false},
        {"picture step, quit", pictureStep, true, false},
        {"letter step, killed", letterStep, false, false},
        {"letter step, quit", letterStep, true, false},
        {"finish, killed", finish, false, false},
        {"finish, quit", finish, true, false},
        // Killed inside the end of the tutorial: the first-start key says it is over, the saved
        // state does not.
        {"ending, killed before the save",
         [](TutorialTest& t) {
             t.ToLetterStep();
             t.SpellWord();
             engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY, -1);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.upTo(*this);
        if (c.quit) runner.Quit();
        runner.Restart();
        test_support::UseStarterData();
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        runner.LoadScene(ConstantsManager::START_SCENE);
        runner.Seconds(0.2);
        GameControllerStartScene* hub = Controller();
        ASSERT_TRUE(hub);
        EXPECT_FALSE(Player().isTutorialModeDone);
        EXPECT_EQ(Player().Coins, 100);
        EXPECT_EQ(Active(kInitial), c.initialScreen);
        if (c.initialScreen) {
            ASSERT_TRUE(runner.Tap(kPlay));
        }
        runner.Seconds(0.2);
        // The category step, as on the first start.
        EXPECT_EQ(hub->CursorCntrl->transform()->parent(), At(OpenedTile(0))->transform());
        EXPECT_TRUE(hub->CursorCntrl->pulsing());
        ASSERT_TRUE(Active(kFade));
        EXPECT_EQ(hub->FadePanelMain->transform()->GetSiblingIndex(), 5);
        EXPECT_FALSE(hub->SettingsButton->interactable());
        EXPECT_FALSE(hub->PlusButton->interactable());
        EXPECT_FALSE(Active(OpenedTile(1)));
        EXPECT_FALSE(hub->TutorialCanvas->activeSelf());
        // And the tutorial from its first point.
        ASSERT_TRUE(runner.Tap(OpenedTile(0)));
        EXPECT_EQ(Key(), kPictureStep);
        EXPECT_EQ(OpenedHoles(), 0u);
        runner.Seconds(0.7);
        PassPictureStep();
        SpellWord();
        runner.Seconds(1.6);
        ASSERT_TRUE(runner.Tap(kSkip));
        EXPECT_TRUE(Player().isTutorialModeDone);
        EXPECT_EQ(Player().Coins, 100);
        EXPECT_TRUE(Active(OpenedTile(1)));
    }
}

TEST_F(TutorialTest, OnlyTheTutorialCategorysTileStartsTheTutorial) {
    // Two other categories that hold a copy of the tutorial level: an opened one and a locked one.
    for (const char* name : {kSport, "Природа"}) {
        auto& levels = CategoryNamed(name)->Levels;
        levels.insert(levels.begin(), std::make_shared<::Level>(*CategoryNamed(kAnimals)->Levels[0]));
    }
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_CURRENT_CATEGORY);
    ToCategoryStep();
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        // Hidden or under the fade panel, so called as their taps would call them.
        CategoryGOController* controller = nullptr;
        for (CategoryList* list : {Controller()->OpenCategoryList.get(), Controller()->CloseCategoryList.get()})
            for (size_t i = 0; engine::GameObject* t = list->TileAt(i); ++i)
                if (t->name() == "Category" + std::to_string(id)) controller = t->GetComponent<CategoryGOController>();
        ASSERT_TRUE(controller);
        controller->ButtonClickData();
        EXPECT_FALSE(Controller()->TutorialCanvas->activeSelf());
        EXPECT_TRUE(Controller()->MainCategoryPanel->activeSelf());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_CURRENT_CATEGORY));
    }
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_TRUE(Controller()->TutorialCanvas->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY), kAnimals);
}
