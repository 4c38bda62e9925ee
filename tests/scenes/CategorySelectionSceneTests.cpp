// The game's category-selection scene: what a returning player and a first-timer see, the tiles
// as built, the fade panel's places in the drawing order, every pop-up's buttons, the lists as
// the scroll rule reads them, and the look rules of the screen.
#include <functional>

#include "support/LocalAds.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/categories/CategoryList.h"
#include "game/localization/LocalizationManager.h"
#include "game/tutorial/CursorCntrl.h"
#include "game/categories/DialogWindow.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

std::vector<std::string> ChildNames(const engine::GameObject* parent) {
    std::vector<std::string> names;
    for (const auto& child : parent->children()) names.push_back(child->name());
    return names;
}

const engine::Sprite* SpriteAt(engine::GameObject* object) {
    const auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite().get() : nullptr;
}

} // namespace

TEST_F(CategorySelectionSceneTest, AReturningPlayerGetsTheHubAtOnceWithPicturesNamesPercentagesBadgesAndPrices) {
    Player().Coins = 275;
    for (size_t i = 0; i < 3; ++i) CategoryNamed(kSport)->Levels[i]->IsCompleted = true;
    Enter();
    EXPECT_FALSE(Active(kInitial));
    ASSERT_TRUE(Active(kScreen));
    EXPECT_TRUE(At(kScreen)->GetComponent<engine::CanvasInput>()->receiving());
    EXPECT_EQ(ChildNames(At(kOpened)), (std::vector<std::string>{"Category0", "Category1", "Category2"}));
    EXPECT_EQ(ChildNames(At(kLocked)).front(), "Category3");
    EXPECT_EQ(TextAt(kBalance), u"275");
    // No guide cursor outside the tutorial.
    EXPECT_FLOAT_EQ(Controller()->CursorCntrl->transform()->lossyScale().x, 0.f);

    struct Row {
        std::string tile;
        std::u16string title;
        const char* picture;
        std::u16string second;  // the percentage, or the price ("" for none)
        const char* badge;      // "" for none
    };
    const Row rows[] = {
        {OpenedTile(0), u"Animals", "Images/Categories/Животные", u"0%", ""},
        {OpenedTile(1), u"Sports", "Images/Categories/Спорт", u"3%", ""},
        {LockedTile(3), u"Nature", "Images/Categories/Природа", u"", "FreeCategory"},
        {LockedTile(4), u"Cities", "Images/Categories/Города", u"150", "HitOffer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tile);
        EXPECT_EQ(TextAt(row.tile + "/Title"), row.title);
        const engine::Sprite* picture = SpriteAt(At(row.tile + "/Icon"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name(), row.picture);
        const bool locked = row.tile.find("ContainerCategories") != std::string::npos;
        if (locked) {
            EXPECT_TRUE(Active(row.tile + "/Veil"));
            EXPECT_TRUE(Active(row.tile + "/Lock"));
            EXPECT_FALSE(Active(row.tile + "/Percents"));
            EXPECT_EQ(Active(row.tile + "/Price"), !row.second.empty());
            if (!row.second.empty()) {
                EXPECT_EQ(TextAt(row.tile + "/Price/PriceText"), row.second);
            }
        } else {
            EXPECT_FALSE(Active(row.tile + "/Veil"));
            EXPECT_EQ(TextAt(row.tile + "/Percents"), row.second);
        }
        for (const char* badge : {"FreeCategory", "CategoryWithDiscount", "HitOffer"})
            EXPECT_EQ(Active(row.tile + "/" + badge), std::string(badge) == row.badge) << badge;
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(CategorySelectionSceneTest, TheFirstStartShowsTheLogoOverAHubThatIsReadyBelowIt) {
    FirstStart();
    Enter();
    ASSERT_TRUE(Active(kInitial));
    const engine::Sprite* logo = SpriteAt(At(kInitial + "/Logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->name(), "Images/Logo/LogoLocal_0");
    EXPECT_TRUE(Controller()->PlayGameAnim->GetBool("Pulse"));
    // The hub is built and receiving below; the initial screen takes the taps meanwhile.
    ASSERT_TRUE(Active(OpenedTile(0)));
    EXPECT_TRUE(At(kScreen)->GetComponent<engine::CanvasInput>()->receiving());
    EXPECT_TRUE(OnTopAtCentreOf(OpenedTile(0), kInitial));
    EXPECT_TRUE(OnTopAtCentreOf(kSettings, kInitial));
}

// The fade panel's child positions, by the topmost tap target at each: at 5 (the tutorial's
// category step) over the locked list and the settings and plus buttons, under the opened tiles,
// the cursor and the tutorial layer; at 7 under the offer dialog and every pop-up; at 8 (the coins
// pop-up) over the offer dialog too.
TEST_F(CategorySelectionSceneTest, TheFadePanelsChildPositionsPutItBetweenTheRightObjects) {
    test_support::UseLocalAds("never");
    FirstStart();
    Enter();
    GameControllerStartScene* c = Controller();
    engine::GameObject* fade = c->FadePanelMain.get();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);

    ASSERT_TRUE(runner.Tap(kPlay));
    runner.Frames(1);
    ASSERT_TRUE(Active(kFade));
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 5);
    for (const std::string& under : {kSettings, kPlus, LockedTile(3), kTopBar + "/Coins"})
        EXPECT_TRUE(OnTopAtCentreOf(under, kFade)) << under;
    EXPECT_TRUE(OnTopAtCentreOf(OpenedTile(0), OpenedTile(0)));
    // The cursor goes to the first tile, above the fade panel; so does the tutorial layer.
    runner.Seconds(0.2);
    EXPECT_EQ(c->CursorCntrl->transform()->parent(), At(OpenedTile(0))->transform());
    EXPECT_GE(c->CursorCntrl->transform()->lossyScale().x, 1.f);  // shown, and pulsing
    const int fadeIndex = fade->transform()->GetSiblingIndex();
    EXPECT_GT(At(kScreen + "/OpenedCategories")->transform()->GetSiblingIndex(), fadeIndex);
    // The tap on the tutorial category leads into the tutorial layer, which lies over all of it.
    std::vector<engine::Vec2> covered;
    for (const std::string& under : {OpenedTile(0), LockedTile(3), kSettings})
        covered.push_back(engine::TapRouter::CentreOf(At(under)));
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_TRUE(c->TutorialCanvas->activeSelf());
    EXPECT_FALSE(c->MainCategoryPanel->activeSelf());
    for (const engine::Vec2 point : covered) {
        engine::GameObject* top = TopAt(point);
        EXPECT_TRUE(top && top->transform()->IsChildOf(c->TutorialCanvas->transform())) << point.x << ", " << point.y;
    }

    // A returning player: a locked tile's offer dialog over the fade panel at 7.
    test_support::SetUpPastTutorial(kAnimals);
    Enter();
    c = Controller();
    fade = c->FadePanelMain.get();
    ASSERT_TRUE(runner.Tap(LockedTile(4)));
    runner.Seconds(0.4);
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);
    for (const std::string& under : {kSettings, kPlus, LockedTile(3)})
        EXPECT_TRUE(OnTopAtCentreOf(under, kFade)) << under;
    // The opened tiles' upper parts, above the dialog's card.
    EXPECT_EQ(TopAt({At(OpenedTile(0))->transform()->position().x, 560.f}), fade);
    EXPECT_TRUE(OnTopAtCentreOf(kOffer, kOffer));
    for (const char* popup : {"AlertNotEnough", "SettingsPanelForCategoriesScreen", "PopupForRateMe",
                              "PopupForInternetConnection", "PopupForLoadPack", "BankCategoryScreen"})
        EXPECT_GT(runner.Find(Popup(popup))->transform()->GetSiblingIndex(), 7) << popup;

    // Short of coins, then the coins pop-up: the fade panel goes to 8, over the offer dialog.
    c->ShowAlertNotEnoughMoney();
    runner.Seconds(0.6);
    EXPECT_TRUE(OnTopAtCentreOf(Popup("AlertNotEnough"), Popup("AlertNotEnough")));
    ASSERT_TRUE(runner.Tap(Popup("AlertNotEnough") + "/PrimaryButton"));
    runner.Seconds(0.6);
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 8);
    EXPECT_TRUE(OnTopAtCentreOf(Popup("BankCategoryScreen"), Popup("BankCategoryScreen")));
    // The offer dialog's top edge, above the coins card.
    EXPECT_EQ(TopAt({0.f, 440.f}), fade);
    // No video: the no-connection pop-up takes the fade panel where it is, over it.
    ASSERT_TRUE(runner.Tap(Popup("BankCategoryScreen") + "/PrimaryButton"));
    runner.Seconds(0.6);
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 8);
    EXPECT_TRUE(OnTopAtCentreOf(Popup("PopupForInternetConnection"), Popup("PopupForInternetConnection")));
    EXPECT_LT(Y(Popup("BankCategoryScreen")), -2000.f);
    // Its close puts the fade panel back to 7 and hides it when the card is out.
    ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
    runner.Seconds(0.6);
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// Each pop-up opens, rests where it shows, takes the fade panel at its place with its own close
// as the one tap handler, and closes both by its own button and by a tap on the fade panel, which
// then goes away and is back at its resting place.
TEST_F(CategorySelectionSceneTest, EveryPopUpClosesByItsButtonAndByTheFadePanel) {
    test_support::UseLocalAds("never");
    struct Row {
        const char* popup;
        float shownY;
        int fadeAt;
        std::function<void(CategorySelectionSceneTest&)> open;
        const char* closeButton;
    };
    auto tap = [](std::string path) {
        return [path](CategorySelectionSceneTest& t) { ASSERT_TRUE(t.runner.Tap(path)); };
    };
    const std::vector<Row> rows = {
        {"SettingsPanelForCategoriesScreen", 0.f, 7, tap(kSettings), "SecondaryButton"},
        {"PopupForRateMe", 0.f, 7,
         [](CategorySelectionSceneTest& t) {
             ASSERT_TRUE(t.runner.Tap(kSettings));
             t.runner.Seconds(0.6);
             ASSERT_TRUE(t.runner.Tap(Popup("SettingsPanelForCategoriesScreen") + "/PrimaryButton"));
         },
         "SecondaryButton"},
        {"BankCategoryScreen", 0.f, 8, tap(kPlus), "SecondaryButton"},
        {"PopupForInternetConnection", 0.f, 8,
         [](CategorySelectionSceneTest& t) {
             ASSERT_TRUE(t.runner.Tap(kPlus));
             t.runner.Seconds(0.6);
             ASSERT_TRUE(t.runner.Tap(Popup("BankCategoryScreen") + "/PrimaryButton"));
         },
         "PrimaryButton"},
        {"AlertNotEnough", 0.f, 7, [](CategorySelectionSceneTest& t) { t.Controller()->ShowAlertNotEnoughMoney(); },
         "SecondaryButton"},
        {"PopupForLoadPack", 0.f, 7,
         [](CategorySelectionSceneTest& t) {
             ASSERT_TRUE(t.runner.Tap(LockedTile(4)));
             t.runner.Seconds(0.4);
             ASSERT_TRUE(t.runner.Tap(kOffer + "/BuyButton"));
         },
         "SecondaryButton"},
        {"CategoryPopupBlock", DialogWindow::MOVE_Y_COEF_CATEGORY_DETAILS, 7, tap(LockedTile(3)), "CloseButton"},
    };
    for (const Row& row : rows) {
        for (const bool byFade : {false, true}) {
            SCOPED_TRACE(std::string(row.popup) + (byFade ? " by the fade panel" : " by its button"));
            Enter();
            engine::GameObject* fade = Controller()->FadePanelMain.get();
            const float rest = Y(Popup(row.popup));
            row.open(*this);
            runner.Seconds(0.6);
            ASSERT_FLOAT_EQ(Y(Popup(row.popup)), row.shownY);
            ASSERT_TRUE(Active(kFade));
            EXPECT_EQ(fade->transform()->GetSiblingIndex(), row.fadeAt);
            EXPECT_EQ(fade->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
            EXPECT_TRUE(OnTopAtCentreOf(Popup(row.popup), Popup(row.popup)));
            if (byFade) ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
            else ASSERT_TRUE(runner.Tap(Popup(row.popup) + "/" + row.closeButton));
            runner.Seconds(0.6);
            EXPECT_FLOAT_EQ(Y(Popup(row.popup)), rest);
            EXPECT_FALSE(fade->activeSelf());
            EXPECT_EQ(fade->transform()->GetSiblingIndex(), 7);
        }
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// The opened list as the scroll rule reads it: tile k's anchored x is s + w/2 + k(w + s) from the
// list's left edge, where the container's anchored x is 0 at rest.
TEST_F(CategorySelectionSceneTest, TheOpenedListIsAnchoredAsTheScrollRuleReadsIt) {
    Enter();
    GameControllerStartScene* c = Controller();
    const float s = c->OpenCategoryList->Spacing;
    engine::Transform* container = c->OpenedContainerCategory->transform();
    ASSERT_GT(s, 0.f);
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, 0.f);
    for (int k = 0; k < 3; ++k) {
        engine::Transform* tile = At(OpenedTile(k))->transform();
        const float w = tile->size().x;
        EXPECT_FLOAT_EQ(tile->anchoredPosition().x, s + w / 2.f + static_cast<float>(k) * (w + s)) << k;
        // The list's left edge is the screen's.
        EXPECT_FLOAT_EQ(tile->position().x, -540.f + s + w / 2.f + static_cast<float>(k) * (w + s)) << k;
    }

    // The third tile juts out past the right edge: a tap on its visible part brings it in, its
    // right edge s from the screen's, and the arrow follows it.
    engine::Transform* third = At(OpenedTile(2))->transform();
    const float w = third->size().x;
    const float left = third->position().x - w / 2.f;
    ASSERT_LT(left + 40.f, 540.f);
    ASSERT_TRUE(runner.TapAt({left + 40.f, third->position().y}));
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, 1080.f - (w / 2.f + third->anchoredPosition().x) - s);
    runner.Seconds(1.1);
    EXPECT_FLOAT_EQ(third->position().x + w / 2.f, 540.f - s);
    EXPECT_FLOAT_EQ(c->Arrow->transform()->position().x, third->position().x);
    EXPECT_EQ(c->DetailsPanel()->CurrentCategory(), CategoryNamed(kFood));
}

TEST_F(CategorySelectionSceneTest, TheDetailsPanelShowsTheTappedCategoryAndFillsItsBarToItsCount) {
    for (size_t i = 0; i < 2; ++i) CategoryNamed(kSport)->Levels[i]->IsCompleted = true;
    Enter();
    ProgressCategoryCntrl* panel = Controller()->DetailsPanel();
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, ProgressCategoryCntrl::HIDDEN_X);
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    EXPECT_FALSE(Active(kSettings));
    EXPECT_TRUE(Active(kBack));
    EXPECT_FALSE(Active(kScreen + "/MainCategoryPanel/PanelCloseCategoryInner"));
    runner.Seconds(0.5 + 0.7 + 0.5);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, 0.f);
    EXPECT_EQ(TextAt(kDetails + "/TitleCategory"), u"Sports");
    EXPECT_EQ(TextAt(kDetails + "/CompletionNumber"), u"2");
    const engine::Sprite* picture = SpriteAt(At(kDetails + "/FullImageCategory"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "Images/Categories/Спорт");
    EXPECT_NEAR(At(kDetails + "/ProgressBar/Fill")->GetComponent<engine::Image>()->fillAmount(), 0.02f, 0.011f);

    // The title follows the language.
    LocalizationManager::Localization(u"Russian");
    runner.Frames(1);
    EXPECT_EQ(TextAt(kDetails + "/TitleCategory"), u"Спорт");
    EXPECT_EQ(TextAt(OpenedTile(0) + "/Title"), u"Животные");

    ASSERT_TRUE(runner.Tap(kBack));
    runner.Seconds(0.6);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, ProgressCategoryCntrl::HIDDEN_X);
    EXPECT_TRUE(Active(kSettings));
    EXPECT_TRUE(Active(kScreen + "/MainCategoryPanel/PanelCloseCategoryInner"));
}

// Every button a finger can reach is at least 120 units square and clear of the 80 units at the
// top and bottom edges, at rest, with the details panel shown and on the initial screen.
TEST_F(CategorySelectionSceneTest, EveryReachableButtonIsLargeEnoughAndClearOfTheScreensEdges) {
    auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        int seen = 0;
        for (engine::Button* button : runner.engine().FindObjectsOfType<engine::Button>()) {
            engine::GameObject* object = button->gameObject();
            if (!object->activeInHierarchy() || object == Controller()->FadePanelMain.get()) continue;
            const engine::Vec2 centre = engine::TapRouter::CentreOf(object);
            // Pop-ups at rest and tiles scrolled out of the list are out of reach.
            if (std::abs(centre.y) > 960.f || std::abs(centre.x) > 540.f) continue;
            const engine::Vec2 scale = object->transform()->lossyScale();
            const engine::Vec2 size{object->transform()->size().x * scale.x, object->transform()->size().y * scale.y};
            EXPECT_GE(size.x, 120.f) << object->name();
            EXPECT_GE(size.y, 120.f) << object->name();
            EXPECT_LE(centre.y + size.y / 2.f, 880.f) << object->name();
            EXPECT_GE(centre.y - size.y / 2.f, -880.f) << object->name();
            ++seen;
        }
        EXPECT_GT(seen, 3);
    };
    Enter();
    check("at rest");
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Seconds(0.6);
    check("details shown");
    FirstStart();
    Enter();
    check("initial screen");
}
