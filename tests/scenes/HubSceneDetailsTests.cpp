// The details panel of an opened category, its completion bar, starting play and coming back,
// and the pop-ups over the fade panel.
#include "game/level/GameController.h"
#include "tests/scenes/HubSceneFixture.h"
#include "support/ContentLists.h"

using namespace hub_test;

namespace {

// This scene's own path: the object is BackButton here and BackButtonLb in the game's scene.
constexpr const char* kBackButton = "Canvas/CategoryScreen/MainCategoryPanel/TopBar/BackButton";
constexpr const char* kEffectsSource = "AudioManager/Effects";

// Looks through the clips started since the recorder was last cleared, so it also finds one that
// has ended; Playing() tells what sounds now.
bool Started(const char* clip) {
    for (const std::string& name : audio_test::Recorder().StartedClips(kEffectsSource))
        if (name == clip) return true;
    return false;
}

} // namespace

TEST_F(HubSceneTest, TappingAnOpenedTileTwiceOpensAndClosesItsDetails) {
    Enter();
    GameControllerStartScene* c = Controller();
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kAnimals));
    // The top bar and the locked list switch within the tap itself, before the panel has moved.
    EXPECT_FALSE(c->SettingsButton->gameObject()->activeSelf());
    EXPECT_TRUE(c->BackButtonLb->gameObject()->activeSelf());
    EXPECT_FALSE(c->PanelCloseCategoryInner->activeSelf());
    EXPECT_FALSE(c->YourPackages->activeSelf());
    // Half-way through the 0.5 s slide the panel is strictly between its hidden place and 0.
    runner.Seconds(0.25);
    EXPECT_GT(PanelX(), 0.f);
    EXPECT_LT(PanelX(), ProgressCategoryCntrl::HIDDEN_X);
    runner.Seconds(0.3);
    EXPECT_FLOAT_EQ(PanelX(), 0.f);
    EXPECT_FLOAT_EQ(Panel()->transform()->localPosition().y, kDetailsY);
    EXPECT_EQ(Panel()->TextLocalization->Key(), u"animals");
    EXPECT_EQ(Panel()->TitleCategory->text(), u"Animals");
    ASSERT_TRUE(Panel()->FullImageCategory->sprite());
    EXPECT_EQ(Panel()->FullImageCategory->sprite()->name(), "Images/Categories/Животные");

    // Makes 1.05 s since the first tap. The tests here leave that long between two tile taps,
    // while the back button is tapped as early as 0.2 s.
    runner.Seconds(0.5);
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    // The category is cleared at the tap, while the panel still has its way out to go.
    EXPECT_FALSE(Panel()->CurrentCategory());
    EXPECT_TRUE(c->SettingsButton->gameObject()->activeSelf());
    EXPECT_FALSE(c->BackButtonLb->gameObject()->activeSelf());
    EXPECT_TRUE(c->PanelCloseCategoryInner->activeSelf());
    EXPECT_TRUE(c->YourPackages->activeSelf());
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(PanelX(), ProgressCategoryCntrl::HIDDEN_X);
}

// A swap is two slides of 0.5 s, out and then in, and the category changes between them.
TEST_F(HubSceneTest, TappingAnotherTileSlidesTheFirstOutAndTheSecondIn) {
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Seconds(1.05);
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.25);
    // The old category stays while the panel goes out.
    EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kAnimals));
    EXPECT_GT(PanelX(), 0.f);
    // At 0.55 s the slide out is over: the new category is set and the panel is already on its way
    // back in.
    runner.Seconds(0.3);
    EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kSport));
    EXPECT_LT(PanelX(), ProgressCategoryCntrl::HIDDEN_X);
    runner.Seconds(0.5);
    EXPECT_FLOAT_EQ(PanelX(), 0.f);
    EXPECT_EQ(Panel()->TextLocalization->Key(), u"sport");
    // The top bar must still be in its details state: the slide out of a swap is not a close.
    EXPECT_FALSE(Controller()->SettingsButton->gameObject()->activeSelf());
    EXPECT_TRUE(Controller()->BackButtonLb->gameObject()->activeSelf());
}

TEST_F(HubSceneTest, TheBackButtonClosesThePanelAndResetsItsOwnScale) {
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(2)));
    runner.Seconds(0.6);
    engine::Transform* back = Controller()->BackButtonLb->transform();
    // Set by hand to something other than 1, as the scale checks below would otherwise pass
    // without any reset.
    back->SetLocalScale({1.2f, 1.2f, 1.f});
    ASSERT_TRUE(runner.Tap(kBackButton));
    EXPECT_FALSE(Panel()->CurrentCategory());
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(back->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(back->localScale().y, 1.f);
    EXPECT_TRUE(Controller()->SettingsButton->gameObject()->activeSelf());
    EXPECT_TRUE(Controller()->YourPackages->activeSelf());
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(PanelX(), ProgressCategoryCntrl::HIDDEN_X);
}

// A slide overtaken by another must not finish its own work: the panel used to fill its bar, with
// the sound, on its way out, or to slide in again after the player had closed it.
TEST_F(HubSceneTest, ClosingDuringASlideLeavesThePanelOutAndSilent) {
    struct Case {
        const char* what;
        bool swapFirst;
    };
    // Each case enters the scene again and clears the recorder, so a sound from the first case
    // cannot count in the second.
    for (const Case& test : {Case{"back during the slide-in", false}, Case{"back during a swap's slide-out", true}}) {
        Enter();
        audio_test::Recorder().Clear();
        ASSERT_TRUE(runner.Tap(OpenedTile(0)));
        if (test.swapFirst) {
            // 1.05 s is enough for the first slide in but short of the 0.5 + 0.7 s at which the
            // bar would start, so the first category has made no sound either.
            runner.Seconds(1.05);
            ASSERT_TRUE(runner.Tap(OpenedTile(1)));
        }
        // 0.2 s falls inside the 0.5 s slide in both cases: the slide in, or the slide out of the
        // swap.
        runner.Seconds(0.2);
        ASSERT_TRUE(runner.Tap(kBackButton)) << test.what;
        // Longer than a whole swap with the wait for the bar, 0.5 + 0.5 + 0.7 = 1.7 s, so any work
        // left over from the overtaken slide would have shown by now.
        runner.Seconds(2.5);
        EXPECT_FLOAT_EQ(PanelX(), ProgressCategoryCntrl::HIDDEN_X) << test.what;
        EXPECT_FALSE(Panel()->CurrentCategory()) << test.what;
        EXPECT_FALSE(Bar()->IsFilling()) << test.what;
        EXPECT_FALSE(Started("level")) << test.what;
    }
}

TEST_F(HubSceneTest, ANameOutsideTheTableKeepsThePanelsTitleKeyAndAMissingPictureShowsNone) {
    // Every language gets the same unknown name, so neither the title's key nor the picture can be
    // found whichever field is read.
    EditList(CategoryNamed(kFood)->TranslatableFields, [](auto& fields) {
        for (const auto& field : fields) field->Name = u"Острова";
    });
    Enter();
    // Taken by its index, since the category no longer has the name kFood.
    const auto food = Data().AllCategories[2];
    // Animals is shown first to give the panel a key and a picture that could be left over.
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Seconds(1.05);
    ASSERT_TRUE(runner.Tap(OpenedTile(2)));
    runner.Seconds(1.05);
    EXPECT_EQ(Panel()->CurrentCategory(), food);
    // The two differ on purpose: the key of the previous category stays, but its picture must not.
    EXPECT_EQ(Panel()->TextLocalization->Key(), u"animals");
    EXPECT_FALSE(Panel()->FullImageCategory->sprite());
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(HubSceneTest, TheBarWaitsForThePanelThenFillsWithTheSoundAndStopsAtItsTarget) {
    // 50 is both the number shown in the Completion text and the amount at which the bar stops.
    Grow(kSport, 100);
    Complete(kSport, 50);
    Enter();
    audio_test::Recorder().Clear();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(PanelX(), 0.f);
    EXPECT_FLOAT_EQ(Bar()->_progressImage->fillAmount(), 0.f);
    // 1.15 s since the tap, just before the start at 0.5 s of slide + 0.7 s of wait = 1.2 s; the
    // next 0.1 s crosses it.
    runner.Seconds(0.6);
    EXPECT_FLOAT_EQ(Bar()->_progressImage->fillAmount(), 0.f);
    EXPECT_FALSE(Started("level"));
    runner.Seconds(0.1);
    EXPECT_TRUE(Started("level"));
    EXPECT_EQ(Playing(kEffectsSource), "level");
    EXPECT_GT(Bar()->_progressImage->fillAmount(), 0.f);
    EXPECT_EQ(runner.Find("Canvas/DetailsBlock/Completion")->GetComponent<engine::Text>()->text(), u"50");
    // 50 points at 50 a second take 1 s, so the fill that began at about 1.2 s is over by 2.35 s.
    runner.Seconds(1.1);
    // The amount grows in steps per frame, so the last one may pass the target a little, by less
    // than one point.
    EXPECT_GE(Bar()->currentAmount, 50.f);
    EXPECT_LT(Bar()->currentAmount, 51.f);
    EXPECT_EQ(Playing(kEffectsSource), "");
    EXPECT_FALSE(Bar()->IsFilling());
}

TEST_F(HubSceneTest, AnEmptyTargetSoundsForOneFrameAndAFullOneFillsTheWholeBar) {
    Enter();
    audio_test::Recorder().Clear();
    // Food has nothing solved.
    ASSERT_TRUE(runner.Tap(OpenedTile(2)));
    // The slide, the wait and a few frames more: the clip has been started and, with nothing to
    // fill, already stopped.
    runner.Seconds(0.5 + 0.7 + 0.05);
    EXPECT_TRUE(Started("level"));
    EXPECT_EQ(Playing(kEffectsSource), "");
    EXPECT_FLOAT_EQ(Bar()->_progressImage->fillAmount(), 0.f);

    // Sets the target on the bar's controller directly and restarts the animation without a tap,
    // so no slide comes before the wait.
    Controller()->progressCntrl->SetCurrentLevelNumber(100);
    runner.Frames(1);
    Bar()->ShowProgressAnimation();
    // 100 points at 50 a second, after the wait.
    runner.Seconds(0.7 + 1.9);
    // 1.9 s of filling gives about 95 of 100 points, not yet full; 0.2 s later it would be about
    // 105, and the bar reads exactly 1.
    EXPECT_LT(Bar()->_progressImage->fillAmount(), 1.f);
    EXPECT_EQ(Playing(kEffectsSource), "level");
    runner.Seconds(0.2);
    EXPECT_FLOAT_EQ(Bar()->_progressImage->fillAmount(), 1.f);
    EXPECT_EQ(Playing(kEffectsSource), "");
}

TEST_F(HubSceneTest, WithTheSoundOffTheBarFillsSilentlyAndTheSwitchReadsOff) {
    Grow(kSport, 100);
    Complete(kSport, 20);
    // A stored 0 must act as off as well, and the last check of the loop wants it replaced by
    // SOUND_OFF.
    for (const int stored : {ConstantsManager::SOUND_OFF, 0}) {
        engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, stored);
        Enter();
        audio_test::Recorder().Clear();
        ASSERT_TRUE(runner.Tap(OpenedTile(1)));
        // 0.6 s of filling at 50 points a second is about 30, enough to pass the target of 20.
        runner.Seconds(0.5 + 0.7 + 0.6);
        EXPECT_GE(Bar()->currentAmount, 20.f) << stored;
        EXPECT_FALSE(Started("level")) << stored;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY), ConstantsManager::SOUND_OFF) << stored;
    }
}

TEST_F(HubSceneTest, ClosingThePanelWhileTheBarFillsStopsTheFillAndItsSoundAtOnce) {
    Grow(kSport, 100);
    Complete(kSport, 80);
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    // About 0.4 s into a fill that needs 1.6 s for its 80 points, so the bar and its sound are
    // both running when the panel is closed.
    runner.Seconds(1.6);
    ASSERT_EQ(Playing(kEffectsSource), "level");
    ASSERT_GT(Bar()->currentAmount, 0.f);
    ASSERT_TRUE(runner.Tap(kBackButton));
    // Checked with no frame in between: the amount, the image and the sound are all reset by the
    // tap itself.
    EXPECT_FLOAT_EQ(Bar()->currentAmount, 0.f);
    EXPECT_FLOAT_EQ(Bar()->_progressImage->fillAmount(), 0.f);
    EXPECT_EQ(Playing(kEffectsSource), "");
    // Long enough for the slide out to end, which must not start the fill again.
    runner.Seconds(1.0);
    EXPECT_FLOAT_EQ(Bar()->currentAmount, 0.f);
}

TEST_F(HubSceneTest, TheStartButtonStoresTheCategoryAndPlaysItAndTheLevelLeadsBackHere) {
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kStartButton));
    // The name is stored during the tap, before the level scene loads, and in the data's own form
    // rather than the translated title.
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY), kSport);
    runner.Frames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
    engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame");
    ASSERT_TRUE(holder);
    auto* game = holder->GetComponent<GameController>();
    ASSERT_TRUE(game->IsPlayable());
    EXPECT_EQ(game->CurrentCategory(), CategoryNamed(kSport));

    // The level's back button returns to a freshly built category selection.
    ASSERT_TRUE(runner.Tap("Canvas/Screen/TopBar/BackButton"));
    runner.Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_TRUE(Active(OpenedTile(1)));
    // Coming back does not reopen the details of the category just played.
    EXPECT_FALSE(Panel()->CurrentCategory());

    // So does the next-level button after a category's last level.
    Controller()->ClickOnPlayCategory(CategoryNamed(kFood));
    runner.Frames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
    // Solved while the level is open, so that the next-level click finds no unsolved level in the
    // category.
    for (const auto& level : CategoryNamed(kFood)->Levels) level->IsCompleted = true;
    engine::GameObject::FindWithTag("GameControllerGame")->GetComponent<GameController>()->ClickOnNextLevel();
    runner.Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_TRUE(Active(OpenedTile(2)));
}

TEST_F(HubSceneTest, TheStartButtonDoesNothingBeforeTheTutorialIsDone) {
    // Removed first, so that finding the key at the end could only mean that the button stored it.
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_CURRENT_CATEGORY);
    Player().isTutorialModeDone = false;
    Enter();
    // Called directly, so the panel opens here without going through a tile tap in the tutorial
    // state.
    Controller()->ShowCategoryDetails(CategoryNamed(kAnimals));
    runner.Seconds(0.6);
    // The tap itself must land: the button is reachable, yet it stores nothing and loads no scene.
    ASSERT_TRUE(runner.Tap(kStartButton));
    runner.Frames(2);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_CURRENT_CATEGORY));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
}

TEST_F(HubSceneTest, TheCoinsPopUpClosesTheNotEnoughAlertFirstAndTheFadePanelFollowsTheLastPopUp) {
    Enter();
    GameControllerStartScene* c = Controller();
    engine::GameObject* fade = FadePanel();
    auto y = [](DialogCntrl* popup) { return popup->transform()->localPosition().y; };
    c->ShowAlertNotEnoughMoney();
    runner.Seconds(0.55);
    ASSERT_TRUE(fade->activeSelf());
    EXPECT_FLOAT_EQ(y(c->AlertNotEnough.get()), 0.f);

    c->ShowBankMain();
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 8);
    // Still one listener right after the call: the bank's close has replaced the alert's, so one
    // tap on the fade panel cannot run both.
    EXPECT_EQ(fade->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(y(c->AlertNotEnough.get()), kPopupRestY);
    EXPECT_FLOAT_EQ(y(c->BankCategoryScreen.get()), 0.f);

    ASSERT_TRUE(TapFade());
    // The child position goes back at the tap, whereas the fade panel itself is hidden only once
    // the card is out.
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);
    // Another pop-up opened while the bank slides out keeps the fade panel.
    runner.Seconds(0.2);
    c->ShowSettingsMain();
    // 0.7 s since the bank's close began, so its slide has ended; that end must not hide the fade
    // panel the settings pop-up now uses.
    runner.Seconds(0.5);
    EXPECT_FLOAT_EQ(y(c->BankCategoryScreen.get()), kPopupRestY);
    EXPECT_TRUE(fade->activeSelf());
    ASSERT_TRUE(TapFade());
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(y(c->SettingsPanelForCategoriesScreen.get()), kPopupRestY);
    EXPECT_FALSE(fade->activeSelf());
}

TEST_F(HubSceneTest, TheNoConnectionPopUpTakesTheFadePanelWithoutShowingItAndClosesTheRateMePopUpToo) {
    Enter();
    GameControllerStartScene* c = Controller();
    engine::GameObject* fade = FadePanel();
    c->ShowRateMePopup();
    runner.Seconds(0.55);
    c->ShowWarnigInternetConnection();
    // The no-connection pop-up takes over the tap handler from the rate-me pop-up, which is still
    // open; the single tap below has to bring both back to rest.
    EXPECT_EQ(fade->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(c->PopupForInternetConnection->transform()->localPosition().y, 0.f);
    ASSERT_TRUE(TapFade());
    runner.Seconds(0.55);
    EXPECT_FLOAT_EQ(c->PopupForInternetConnection->transform()->localPosition().y, kPopupRestY);
    EXPECT_FLOAT_EQ(c->PopupForRateMe->transform()->localPosition().y, kPopupRestY);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);

    // Not shown by it: with the fade panel down, it stays down.
    c->ShowWarnigInternetConnection();
    // Contrast with the first half, where the fade panel was visible only because the rate-me
    // pop-up had shown it.
    EXPECT_FALSE(fade->activeSelf());
}
