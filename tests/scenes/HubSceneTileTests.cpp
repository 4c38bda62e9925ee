// Category tiles: badges, titles by name key and language, pictures, percentages, the button
// locks, the offer dialog of a locked tile over the fade panel, scrolling and the arrow.
#include <random>

#include "engine/ui/TapRouter.h"

#include "tests/scenes/HubSceneFixture.h"
#include "support/ContentLists.h"

using namespace hub_test;
using State = ConstantsManager::StateOfCategories;

namespace {

std::vector<std::string> BadgeNames(engine::GameObject* tile) {
    std::vector<std::string> names;
    for (const auto& child : tile->children())
        if (child->name().rfind("Badge", 0) == 0) names.push_back(child->name());
    return names;
}

} // namespace

TEST_F(HubSceneTest, EachLockedOfferGetsItsOwnBadgeAndNoOther) {
    struct Row {
        State state;
        std::vector<std::string> badges;
    };
    const Row rows[] = {{State::FREE, {"BadgeFree"}},
                        {State::WITH_DISCOUNT, {"BadgeDiscount"}},
                        {State::HIT_OFFER, {"BadgeHit"}},
                        {State::DEFAULT, {}},
                        {State::OPENED, {}}};
    for (const Row& row : rows) {
        CategoryNamed(kNature)->CategoryState = row.state;
        Enter();
        const std::string path = row.state == State::OPENED ? OpenedTile(3) : LockedTile(3);
        engine::GameObject* tile = runner.Find(path);
        ASSERT_TRUE(tile) << static_cast<int>(row.state);
        EXPECT_EQ(BadgeNames(tile), row.badges) << static_cast<int>(row.state);
        EXPECT_EQ(tile->GetComponent<CategoryGOController>()->Badge() != nullptr, !row.badges.empty());
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(HubSceneTest, TitlesTakeTheKeyOfTheirNameAndFollowTheLanguage) {
    // Cities is named after the films in English and has no German name: which name counts
    // depends on the language.
    EditList(CategoryNamed(kCities)->TranslatableFields, [](auto& cities) {
        std::erase_if(cities, [](const auto& field) { return field->SystemAnalog == LanguageId::German; });
        for (const auto& field : cities)
            if (field->SystemAnalog == LanguageId::English) field->Name = u"Фильмы";
    });
    engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "Russian");
    Enter();
    EXPECT_EQ(TitleKey(LockedTile(3)), u"nature");
    EXPECT_EQ(TileText(LockedTile(3), "Title"), u"Природа");
    EXPECT_EQ(TitleKey(LockedTile(4)), u"cities");

    LocalizationManager::Localization(u"English");
    runner.Frames(1);
    EXPECT_EQ(TitleKey(LockedTile(4)), u"films");
    EXPECT_EQ(TileText(LockedTile(4), "Title"), u"Movies");
    EXPECT_EQ(TileText(LockedTile(3), "Title"), u"Nature");
    EXPECT_EQ(TileText(OpenedTile(1), "Title"), u"Sports");

    LocalizationManager::Localization(u"German");
    runner.Frames(1);
    EXPECT_EQ(TitleKey(LockedTile(4)), u"films");  // no German entry: the English one
    EXPECT_EQ(TileText(LockedTile(3), "Title"), u"Natur");
}

TEST_F(HubSceneTest, TilePicturesComeFromTheNameAndAMissingOneLeavesTheIconEmptyQuietly) {
    EditList(CategoryNamed(kCities)->TranslatableFields, [](auto& fields) {
        for (const auto& field : fields) field->Name = u"Острова";
    });
    // Sport has only a French name: neither the current language nor English.
    EditList(CategoryNamed(kSport)->TranslatableFields, [](auto& fields) {
        fields.erase(fields.begin() + 1, fields.end());
        fields[0]->SystemAnalog = LanguageId::French;
    });
    Enter();
    const auto& animals = TileController(OpenedTile(0))->Icon->sprite();
    ASSERT_TRUE(animals);
    EXPECT_EQ(animals->name(), "Images/Categories/Животные");
    EXPECT_FALSE(TileController(LockedTile(4))->Icon->sprite());
    EXPECT_EQ(TitleKey(LockedTile(4)), kTemplateTitleKey);
    // The first name entry stands in for the missing translation.
    ASSERT_TRUE(TileController(OpenedTile(1))->Icon->sprite());
    EXPECT_EQ(TileController(OpenedTile(1))->Icon->sprite()->name(), "Images/Categories/Спорт");
    EXPECT_EQ(TitleKey(OpenedTile(1)), u"sport");
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();

    // A language change does not swap the picture.
    EditList(CategoryNamed(kAnimals)->TranslatableFields, [](auto& fields) {
        for (const auto& field : fields)
            if (field->SystemAnalog == LanguageId::German) field->Name = u"Еда";
    });
    LocalizationManager::Localization(u"German");
    runner.Frames(1);
    EXPECT_EQ(TileController(OpenedTile(0))->Icon->sprite()->name(), "Images/Categories/Животные");
    EXPECT_EQ(TitleKey(OpenedTile(0)), u"food");
}

TEST_F(HubSceneTest, PercentagesCountSolvedLevelsAndTheTutorialLevelDoesNotCount) {
    Grow(kAnimals, 101);
    Complete(kAnimals, 38);  // the tutorial level and 37 more
    Grow(kSport, 100);
    Complete(kSport, 100);
    Complete(kFood, 2);
    Enter();
    EXPECT_EQ(TileText(OpenedTile(0), "Percents"), u"37%");
    EXPECT_EQ(TileText(OpenedTile(1), "Percents"), u"100%");
    EXPECT_EQ(TileText(OpenedTile(2), "Percents"), u"2%");
    EXPECT_EQ(TileText(LockedTile(3), "Percents"), u"0%");
    EXPECT_TRUE(TileButton(OpenedTile(0))->interactable());
    EXPECT_FALSE(TileButton(OpenedTile(1))->interactable());
    EXPECT_TRUE(TileButton(OpenedTile(2))->interactable());

    // A complete tile unlocked by anything else is locked again by the list's check.
    TileButton(OpenedTile(1))->SetInteractable(true);
    Controller()->OpenCategoryList->CheckLevelPassed();
    EXPECT_FALSE(TileButton(OpenedTile(1))->interactable());
    EXPECT_TRUE(TileButton(OpenedTile(2))->interactable());

    // The number handed to the details panel is the same count.
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Frames(1);
    EXPECT_EQ(Controller()->progressCntrl->_currentlevelNumber, 37);
}

TEST_F(HubSceneTest, ATutorialCategoryWhoseTutorialLevelIsOpenReadsNothingSolved) {
    // Done with the tutorial, yet its level is not completed: the count would read -1.
    CategoryNamed(kAnimals)->Levels[0]->IsCompleted = false;
    Enter();
    EXPECT_EQ(TileText(OpenedTile(0), "Percents"), u"0%");
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Frames(1);
    EXPECT_EQ(Controller()->progressCntrl->_currentlevelNumber, 0);
}

TEST_F(HubSceneTest, ATapLocksTheOpenedTilesForOneSecondAndCompleteOnesStayLocked) {
    Grow(kSport, 100);
    Complete(kSport, 100);
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    for (int id : {0, 1, 2}) EXPECT_FALSE(TileButton(OpenedTile(id))->interactable()) << id;
    // A second tap within the second reaches nothing.
    runner.Seconds(0.9);
    EXPECT_FALSE(runner.Tap(OpenedTile(2)));
    EXPECT_EQ(Panel()->CurrentCategory(), CategoryNamed(kAnimals));
    // The locked list is not locked.
    EXPECT_TRUE(TileButton(LockedTile(3))->interactable());
    runner.Seconds(0.15);
    EXPECT_TRUE(TileButton(OpenedTile(0))->interactable());
    EXPECT_FALSE(TileButton(OpenedTile(1))->interactable());
    EXPECT_TRUE(TileButton(OpenedTile(2))->interactable());
}

TEST_F(HubSceneTest, ALockedTileOpensTheOfferDialogOverTheFadePanelAndTheFadePanelClosesIt) {
    Enter();
    engine::GameObject* fade = FadePanel();
    auto* fadeButton = fade->GetComponent<engine::Button>();
    fadeButton->onClick.AddListener([] {});
    fadeButton->onClick.AddListener([] {});
    ASSERT_TRUE(runner.Tap(LockedTile(4)));
    EXPECT_EQ(Dialog()->CurrentCategory(), CategoryNamed(kCities));
    ASSERT_TRUE(fade->activeSelf());
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);
    EXPECT_EQ(fadeButton->onClick.ListenerCount(), 1u);
    runner.Seconds(0.35);
    EXPECT_FLOAT_EQ(Dialog()->transform()->localPosition().y, DialogWindow::MOVE_Y_COEF_CATEGORY_DETAILS);
    // The details panel stays out of it.
    EXPECT_FALSE(Panel()->CurrentCategory());
    // The tiles lie under the fade panel.
    engine::Graphic* top = engine::TapRouter::Raycast(engine::TapRouter::CentreOf(runner.Find(LockedTile(3))));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->gameObject(), fade);

    ASSERT_TRUE(TapFade());
    EXPECT_FALSE(Dialog()->CurrentCategory());
    for (const auto* slots : {&Dialog()->DialogTitle, &Dialog()->Textinput})
        for (const auto& text : *slots) EXPECT_FALSE(text->gameObject()->activeSelf());
    runner.Seconds(0.2);
    EXPECT_TRUE(fade->activeSelf());
    runner.Seconds(0.2);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_FLOAT_EQ(Dialog()->transform()->localPosition().y, DialogWindow::HIDDEN_Y);
}

TEST_F(HubSceneTest, ACategoryWhosePackArrivesMovesFromTheLockedListToTheOpenedList) {
    Enter();
    GameControllerStartScene* c = Controller();
    const auto nature = CategoryNamed(kNature);
    const auto cities = CategoryNamed(kCities);
    // Two packs finishing in the same frame: the first tile is still there, on its way out.
    for (const auto& category : {nature, cities}) {
        category->CategoryState = State::OPENED;
        c->ToPassThroughGCStartScene(category);
    }
    EXPECT_TRUE(c->closedCategories.empty());
    EXPECT_TRUE(c->CloseCategoryList->Categories().empty());
    EXPECT_TRUE(c->CloseCategoryList->Tiles().empty());
    runner.Frames(2);
    EXPECT_TRUE(runner.Find(kLocked)->children().empty());
    const auto& opened = runner.Find(kOpened)->children();
    ASSERT_EQ(opened.size(), 5u);
    // The new tiles keep the template's name and are not the list's own.
    EXPECT_EQ(opened[3]->name(), "CategoryTile");
    EXPECT_EQ(opened[3]->GetComponent<CategoryGOController>()->CurrentCategory(), nature);
    EXPECT_EQ(opened[4]->GetComponent<CategoryGOController>()->CurrentCategory(), cities);
    EXPECT_EQ(c->OpenCategoryList->Tiles().size(), 3u);
    EXPECT_EQ(opened[3]->GetComponent<CategoryGOController>()->Badge(), nullptr);

    opened[3]->GetComponent<CategoryGOController>()->ButtonClickData();
    runner.Seconds(0.6);
    EXPECT_EQ(Panel()->CurrentCategory(), nature);
    EXPECT_FALSE(Dialog()->CurrentCategory());
}

TEST_F(HubSceneTest, ATappedTileComesIntoViewAndTheArrowFollowsIt) {
    CategoryNamed(kNature)->CategoryState = State::OPENED;
    Enter();
    engine::Transform* container = runner.Find(kOpened)->transform();
    engine::Transform* arrow = Controller()->Arrow->transform();
    const float arrowY = arrow->position().y;
    // The fourth tile lies past the right edge of the screen, where no finger reaches.
    CategoryGOController* fourth = TileController(OpenedTile(3));
    fourth->ButtonClickData();
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, -280.f);
    EXPECT_FLOAT_EQ(container->anchoredPosition().y, 0.f);
    runner.Seconds(0.15);
    EXPECT_LT(arrow->position().x, fourth->transform()->position().x);
    runner.Seconds(0.2);
    EXPECT_FLOAT_EQ(arrow->position().x, fourth->transform()->position().x);
    EXPECT_FLOAT_EQ(arrow->position().y, arrowY);

    runner.Seconds(1.0);
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, kSpacing);
    runner.Seconds(0.35);
    EXPECT_FLOAT_EQ(arrow->position().x, runner.Find(OpenedTile(0))->transform()->position().x);
}

// Any order of taps, at any moment, on a scene whose objects come and go. (The start button is
// left out: it leaves the scene.)
TEST_F(HubSceneTest, TapsInAnyOrderDuringSlidesAndScrollsNeverBreakTheScene) {
    Grow(kSport, 100);
    Complete(kSport, 100);
    Enter();
    std::mt19937 random(20240611);
    const std::vector<std::string> targets{OpenedTile(0),
                                           OpenedTile(1),
                                           OpenedTile(2),
                                           LockedTile(3),
                                           LockedTile(4),
                                           kFade,
                                           std::string(kTopBar) + "/BackButton",
                                           std::string(kTopBar) + "/SettingsButton",
                                           std::string(kTopBar) + "/PlusButton"};
    GameControllerStartScene* c = Controller();
    for (int step = 0; step < 400; ++step) {
        const std::string& target = targets[random() % targets.size()];
        if (Active(target)) runner.Tap(target);
        // Now and then the list scrolls under the finger.
        if (random() % 5 == 0) {
            engine::Transform* container = runner.Find(kOpened)->transform();
            container->SetAnchoredPosition({container->anchoredPosition().x - 37.f, 0.f});
        }
        runner.Frames(1 + static_cast<int>(random() % 20));
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
        if (step == 150) {
            // A pack arrives: Nature moves to the opened list.
            CategoryNamed(kNature)->CategoryState = State::OPENED;
            c->ToPassThroughGCStartScene(CategoryNamed(kNature));
        }
        if (step == 250) {
            // Objects the controller and tiles hold go away.
            engine::Object::Destroy(c->Arrow->gameObject());
            engine::Object::Destroy(runner.Find(OpenedTile(2)));
            engine::Object::Destroy(c->CategoryPopupBlock.get());
        }
        if (step == 300) engine::Object::Destroy(c->CategoryDetailsBlock.get());
    }
    for (const auto& line : engine::Log::ErrorLines()) ADD_FAILURE() << line;
}
