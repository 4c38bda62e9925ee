// The category selection's start-up: the initial screen and its logo, debug mode, the two lists,
// the tutorial's category step and its end, and the scene's wiring.
#include <algorithm>

#include "game/services/AnalyticsEvents.h"
#include "game/services/CheckIdDevice.h"
#include "tests/scenes/HubSceneFixture.h"

using namespace hub_test;

namespace {

// The names come in sibling order, so comparing the vectors checks the sorting as well as the
// contents. The path must lead to an active object.
std::vector<std::string> ChildNames(engine::HeadlessRunner& runner, const char* path) {
    std::vector<std::string> names;
    for (const auto& child : runner.Find(path)->children()) names.push_back(child->name());
    return names;
}

size_t LinesContaining(const std::string& text) {
    // Held in a local so that begin and end belong to the same container. The result counts lines,
    // not occurrences: a line with the text twice counts once.
    const auto lines = engine::Log::Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const auto& line) { return line.text.find(text) != std::string::npos; }));
}

} // namespace

TEST_F(HubSceneTest, AReturningPlayerSeesTheSortedListsAndTheBalanceAtOnce) {
    // Set before Enter, so the balance has to pass through the saved game data to reach the label.
    Player().Coins = 275;
    Enter();
    EXPECT_FALSE(Active(kInitialScreen));
    EXPECT_EQ(ChildNames(runner, kOpened), (std::vector<std::string>{"Category0", "Category1", "Category2"}));
    EXPECT_EQ(ChildNames(runner, kLocked), (std::vector<std::string>{"Category3", "Category4"}));
    const auto& opened = Controller()->openedCategories;
    ASSERT_EQ(opened.size(), 3u);
    // Tile i has to hold entry i of the controller's list. The comparison is between pointers, so
    // a copy of the category would fail even with equal contents.
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(Controller()->OpenCategoryList->TileAt(i)->GetComponent<CategoryGOController>()->CurrentCategory(),
                  opened[i]);
    EXPECT_EQ(Controller()->closedCategories,
              (std::vector<std::shared_ptr<Category>>{CategoryNamed(kNature), CategoryNamed(kCities)}));
    EXPECT_EQ(runner.Find(std::string(kTopBar) + "/Coins")->GetComponent<engine::Text>()->text(), u"275");
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(HubSceneTest, TheFirstStartShowsTheLogoOfTheDeviceLanguageGroup) {
    // German stands for the languages outside the second logo's group, which fall back to the
    // first logo.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "LogoLocal_0"}, {"Russian", "LogoLocal_1"}, {"Ukrainian", "LogoLocal_1"},
        {"Belarusian", "LogoLocal_1"}, {"German", "LogoLocal_0"}};
    for (const auto& [language, logo] : cases) {
        // Deleted on every pass, so each language gets a first start whatever the pass before left
        // in the preferences.
        engine::PlayerPrefs::DeleteKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY);
        // Stops here if the override is refused; otherwise the logo would be judged against the
        // language of the previous pass.
        ASSERT_TRUE(engine::DeviceInfo::SetSystemLanguageOverride(language));
        Enter();
        ASSERT_TRUE(Active(kInitialScreen)) << language;
        const auto& sprite = runner.Find(std::string(kInitialScreen) + "/Logo")->GetComponent<engine::Image>()->sprite();
        ASSERT_TRUE(sprite) << language;
        EXPECT_EQ(sprite->name(), logo) << language;
    }
}

TEST_F(HubSceneTest, DebugModeKeepsTheInitialScreenUpAndIsClearedForTheNextScene) {
    Player().Debug_Mode = true;
    Enter();
    EXPECT_TRUE(Active(kInitialScreen));
    // On this path no logo is chosen, so the image keeps the empty sprite it was built with.
    EXPECT_FALSE(runner.Find(std::string(kInitialScreen) + "/Logo")->GetComponent<engine::Image>()->sprite());
    EXPECT_FALSE(Player().Debug_Mode);
    // The level scene reads the state back from storage: the cleared flag must be there.
    GameData saved;
    // Parsed into a separate object, because the check on Player() above sees only the state in
    // memory and would pass even if the cleared flag had not been saved.
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    EXPECT_FALSE(saved.CurrentPlayer->Debug_Mode);
}

// With the tutorial done, the initial screen's play button used to write its line and leave the
// player on that screen for good.
TEST_F(HubSceneTest, AfterTheTutorialThePlayButtonLeavesTheInitialScreenWhateverKeptItUp) {
    // Two separate causes keep the screen up: a missing first-start key in the first pass and the
    // debug flag in the second. Each pass sets only its own cause.
    for (const bool debugMode : {false, true}) {
        if (debugMode) Player().Debug_Mode = true;
        else engine::PlayerPrefs::DeleteKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY);
        Enter();
        ASSERT_TRUE(Active(kInitialScreen)) << debugMode;
        // Cleared after Enter, so the single expected line can only come from the tap on the play
        // button.
        engine::Log::Clear();
        ASSERT_TRUE(runner.Tap(kPlayButton));
        runner.Frames(1);
        EXPECT_EQ(LinesContaining("isTutorialModeDone == True"), 1u);
        EXPECT_FALSE(Active(kInitialScreen)) << debugMode;
        EXPECT_TRUE(Active(OpenedTile(1)));
        EXPECT_TRUE(Controller()->SettingsButton->interactable());
        EXPECT_FALSE(Active(kFade));
        // Not the tutorial's step: the first-start key is left as it was.
        EXPECT_EQ(engine::PlayerPrefs::HasKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY), debugMode);
        // Opening a category shows that the lists really work again after the screen is gone, and
        // are not merely visible.
        ASSERT_TRUE(runner.Tap(OpenedTile(1)));
        runner.Seconds(0.6);
        EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kSport)) << debugMode;
        // Puts back the key that the first pass deleted. Without it the second pass would also be
        // a first start, and the debug flag would not be tested alone.
        engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY, 1);
    }
}

TEST_F(HubSceneTest, TheFirstStartLeadsThroughTheTutorialsCategoryStepIntoTheTutorialAndBack) {
    // The missing key brings up the initial screen, and the unfinished tutorial turns its play
    // button into the way to the category step.
    engine::PlayerPrefs::DeleteKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY);
    Player().isTutorialModeDone = false;
    // Solved levels do not count before the tutorial is done.
    Complete(kAnimals, 4);
    std::vector<std::string> events;
    // The sink writes into a local vector, so it is taken out again at the end of the test, before
    // the vector goes out of scope.
    AnalyticsEvents::SetSink([&](std::string_view name) { events.emplace_back(name); });
    Enter();
    GameControllerStartScene* c = Controller();
    // Only the tutorial category is offered among the opened ones, and it reads nothing solved.
    EXPECT_TRUE(Active(OpenedTile(0)));
    EXPECT_FALSE(Active(OpenedTile(1)));
    EXPECT_FALSE(Active(OpenedTile(2)));
    // Four levels were completed above, so 0% shows that the tile ignores them for now.
    EXPECT_EQ(TileText(OpenedTile(0), "Percents"), u"0%");
    ASSERT_TRUE(Active(kInitialScreen));

    ASSERT_TRUE(runner.Tap(kPlayButton));
    EXPECT_FALSE(Active(kInitialScreen));
    EXPECT_FALSE(c->PlayGameAnim->enabled());
    EXPECT_TRUE(c->GRCategoryScreen->enabled());
    EXPECT_FALSE(c->SettingsButton->interactable());
    EXPECT_FALSE(c->PlusButton->interactable());
    ASSERT_TRUE(Active(kFade));
    // The fade panel moves from index 12 to 5. Entries 0 to 4 stay under it, while the opened
    // strip, which was at 5, becomes 6 and is drawn and tapped above it.
    EXPECT_EQ(FadePanel()->transform()->GetSiblingIndex(), 5);
    for (engine::Image* image : {c->EmptyWhiteLineElement.get(), c->Arrow.get(), c->OpenCategoryListImage.get()})
        EXPECT_FALSE(image->enabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY), 1);

    // Forgets the sounds of the play button, so the first effect found below belongs to the tap on
    // the tile.
    audio_test::Recorder().Clear();
    // The opened list lies over the fade panel.
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY), kAnimals);
    EXPECT_FALSE(c->MainCategoryPanel->activeSelf());
    EXPECT_TRUE(c->TutorialCanvas->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{ConstantsManager::TutorialStepOne}));
    EXPECT_FALSE(Effects("AudioManager/EffectsTwo").empty());
    EXPECT_EQ(Effects("AudioManager/EffectsTwo").front(), "tap");
    // A full second passes before the checks, so a details panel or offer that opened late would
    // be caught as well.
    runner.Seconds(1.0);
    EXPECT_FALSE(Panel()->CurrentCategory());
    EXPECT_FLOAT_EQ(PanelX(), ProgressCategoryCntrl::HIDDEN_X);
    EXPECT_FALSE(Dialog()->CurrentCategory());

    // The locked list's template may have been made untappable for the tutorial.
    c->CloseCategoryList->SetCategoryTemplateInteractable(false);
    // The button of an existing tile is kept, to show later that ending the tutorial frees tiles
    // already made and not only the template's flag.
    auto* lockedButton = c->CloseCategoryList->TileAt(0)->GetComponent<engine::Button>();
    EXPECT_FALSE(lockedButton->interactable());

    // The end of the tutorial, as the tutorial's back button does it.
    Player().isTutorialModeDone = true;
    // Hiding the tutorial layer and showing the main panel undo what the tap on the tutorial
    // category did; the two Enable calls then bring back the other tiles and the buttons.
    c->TutorialCanvas->SetActive(false);
    c->MainCategoryPanel->SetActive(true);
    c->EnableUnnecessaryCategories();
    c->EnableInactiveButtons();
    runner.Frames(1);
    EXPECT_TRUE(Active(OpenedTile(1)));
    EXPECT_TRUE(Active(OpenedTile(2)));
    EXPECT_TRUE(c->SettingsButton->interactable());
    EXPECT_TRUE(c->PlusButton->interactable());
    EXPECT_FALSE(c->CursorCntrl->gameObject()->activeSelf());
    for (engine::Image* image : {c->EmptyWhiteLineElement.get(), c->Arrow.get(), c->OpenCategoryListImage.get()})
        EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(lockedButton->interactable());
    EXPECT_TRUE(c->CloseCategoryList->CategoryTemplateInteractable);
    AnalyticsEvents::SetSink(nullptr);
}

TEST_F(HubSceneTest, BeforeTheTutorialIsDoneOnlyTheTutorialCategoryLeadsIntoTheTutorial) {
    // Left during the tutorial: the key is there and the tutorial is not done. A tap on a locked
    // tile (the fade panel of the category step lies over it again) does not lead into it.
    engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY, 1);
    // With the key removed, finding it absent after the tap proves that the locked tile chose no
    // category.
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_CURRENT_CATEGORY);
    Player().isTutorialModeDone = false;
    Enter();
    ASSERT_TRUE(runner.Tap(LockedTile(3)));
    runner.Frames(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_CURRENT_CATEGORY));
    EXPECT_TRUE(Controller()->MainCategoryPanel->activeSelf());
    EXPECT_FALSE(Controller()->TutorialCanvas->activeSelf());
    // The counterpart in the same state: the tutorial category does open the tutorial layer, so
    // the failure of the locked tile is not due to a scene that ignores taps.
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_TRUE(Controller()->TutorialCanvas->activeSelf());
}

TEST_F(HubSceneTest, ACategoryWithoutNamesIsLeftOutOfBothListsWithOneErrorLine) {
    // A new object, so clearing its names leaves the real category whole. It keeps that category's
    // opened state, which puts it among the opened ones.
    auto nameless = std::make_shared<Category>(*CategoryNamed(kSport));
    nameless->Id = 7;
    nameless->TranslatableFields.clear();
    auto lockedNameless = std::make_shared<Category>(*nameless);
    lockedNameless->Id = 8;
    // FREE makes this copy a candidate for the locked list, so both lists meet a nameless entry.
    lockedNameless->CategoryState = ConstantsManager::StateOfCategories::FREE;
    auto& all = Data().AllCategories;
    // Appended and rotated into place: GCC 12 at -O3 reports a false array-bounds fault in insert here.
    all.push_back(nameless);
    // Rotating the last element to the front of the range acts as an insert. With five categories
    // the new one goes from index 5 to 1, and those at 1 to 4 move up by one; the next rotation
    // takes index 6 to 4. The nameless entries thus stand between named ones, where a slip in the
    // numbering would show.
    std::rotate(all.begin() + 1, all.end() - 1, all.end());
    all.push_back(lockedNameless);
    std::rotate(all.begin() + 4, all.end() - 1, all.end());
    Enter();
    const auto errors = engine::Log::ErrorLines();
    // Exactly two lines: one for each nameless category, in the order of the data, with no second
    // report from another pass.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Id 7"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Id 8"), std::string::npos) << errors[1];
    EXPECT_EQ(ChildNames(runner, kOpened), (std::vector<std::string>{"Category0", "Category1", "Category2"}));
    EXPECT_EQ(ChildNames(runner, kLocked), (std::vector<std::string>{"Category3", "Category4"}));
    // Tile i is still the tile of list entry i: a tap locks the right tiles and opens the right panel.
    ASSERT_TRUE(runner.Tap(OpenedTile(2)));
    runner.Seconds(0.6);
    EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kFood));
}

TEST_F(HubSceneTest, TheNetworkIsWatchedEveryFrame) {
    Enter();
    // One frame after each switch is enough for the flag to follow, first to offline and then
    // back. The fixture's destructor removes the override.
    engine::DeviceInfo::SetNetworkReachable(false);
    runner.Frames(1);
    EXPECT_FALSE(Controller()->isConnected);
    engine::DeviceInfo::SetNetworkReachable(true);
    runner.Frames(1);
    EXPECT_TRUE(Controller()->isConnected);
}

TEST_F(HubSceneTest, EveryControllerNamesEachFieldTheSceneLeftUnsetOnItsFirstFrame) {
    // A separate name keeps the fixture's start scene registered. The components here are the real
    // ones, with almost no fields set, so each has something to report.
    engine::SceneManager::Register("BareHub", 3, [] {
        engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        BuildAudioManager();
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        // The tag is still needed, because Controller() is used on this scene at the end.
        holder->SetTag("GameController");
        auto* c = holder->AddComponent<GameControllerStartScene>();
        auto* list = engine::GameObject::Create("Opened")->AddComponent<CategoryList>();
        list->CategoryTemplate = [](engine::Transform* parent) {
            engine::GameObject* tile = engine::GameObject::Create("Tile", parent);
            tile->AddComponent<engine::Button>();
            tile->AddComponent<CategoryGOController>();  // no title, icon or percentage
            return tile;
        };
        // The opened list gets a container and a template, so it reports nothing itself and can
        // build the tiles whose missing fields are counted below.
        list->ContainerCategories = engine::GameObject::Create("Container", list->transform());
        c->OpenCategoryList = list;
        engine::GameObject::Create("Locked")->AddComponent<CategoryList>();
        engine::GameObject::Create("Panel")->AddComponent<ProgressCategoryCntrl>();
        // Speed 0 counts as unset, which together with the missing image gives the bar its two
        // lines.
        engine::GameObject::Create("Bar")->AddComponent<Progress>()->speed = 0.f;
        engine::GameObject::Create("Numbers")->AddComponent<ProgressCntrl>();
    });
    // Enter is not used because it would load the other scene, so the data is saved by hand. The
    // log is cleared afterwards to leave only this scene's lines.
    Save();
    engine::Log::Clear();
    runner.LoadScene("BareHub");
    runner.Frames(3);
    const auto errors = engine::Log::ErrorLines();
    auto count = [&](const std::string& owner) {
        // Searching backwards from position 0 can match only at the start of the line, so an owner
        // merely mentioned inside another component's message is not counted.
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& line) { return line.rfind(owner, 0) == 0; });
    };
    EXPECT_EQ(count("GameControllerStartScene on \"GameController\""), 17);
    EXPECT_EQ(count("CategoryList on \"Locked\""), 2);
    EXPECT_EQ(count("CategoryList on \"Opened\""), 0);
    // The four are the fields BuildHubScene fills on its panel: controller, full image, title and
    // progress.
    EXPECT_EQ(count("ProgressCategoryCntrl on \"Panel\""), 4);
    EXPECT_EQ(count("Progress on \"Bar\""), 2);
    EXPECT_EQ(count("ProgressCntrl on \"Numbers\""), 2);
    // Three opened tiles, each missing its title and icon; a missing percentage is allowed.
    EXPECT_EQ(count("CategoryGOController on \"Opened/Container/Category"), 6);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("Percents") != std::string::npos; }),
              0);
    // Taps on such a scene do nothing harmful.
    auto* tile = runner.Find("Opened/Container/Category1")->GetComponent<CategoryGOController>();
    // No check follows these calls: the test passes if they and the time run after them get by
    // without the panel, dialog and fade panel that are unset here.
    tile->ButtonClickData();
    Controller()->ShowCategoryContainer();
    Controller()->HideCategoryDetails();
    Controller()->ClickOnCategory(CategoryNamed(kNature));
    Controller()->ShowBankMain();
    runner.Seconds(1.5);
}
