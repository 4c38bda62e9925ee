#include "game/shell/scenes/CategorySelectionScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryGOController.h"
#include "game/categories/CategoryList.h"
#include "game/categories/CategoryPriceTag.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/PopupHost.h"
#include "game/categories/Progress.h"
#include "game/categories/ProgressCategoryCntrl.h"
#include "game/categories/ProgressCntrl.h"
#include "game/data/DataManager.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/PreloadManager.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/scenes/CategorySelectionPopups.h"
#include "game/shell/scenes/TutorialLayer.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/CategoryBadges.h"
#include "game/shell/ui/CategoryDetails.h"
#include "game/shell/ui/CategoryLists.h"
#include "game/shell/ui/CategoryTile.h"
#include "game/shell/ui/HubTopBar.h"
#include "game/shell/ui/InitialScreen.h"
#include "game/shell/ui/NamedIcon.h"
#include "game/shell/ui/SaveNoticePanel.h"
#include "game/shell/ui/Widgets.h"
#include "game/tutorial/CursorCntrl.h"

namespace {

using engine::Color;
using engine::Vec2;

// Vertical layout, centres in canvas units (+960 at the top to -960; nothing that matters lies
// within 80 units of either edge).
constexpr float kTopBarY = 800.f;
constexpr float kYourPackagesY = 672.f;
constexpr float kOpenedListY = 330.f;
constexpr Vec2 kOpenedListSize{1080.f, 560.f};
constexpr Vec2 kOpenedTile{400.f, 520.f};
constexpr float kOpenedSpacing = 40.f;
constexpr float kLineY = 34.f;
constexpr float kNewCategoriesY = -44.f;
constexpr float kLockedListY = -500.f;
constexpr Vec2 kLockedListSize{1080.f, 760.f};
constexpr Vec2 kLockedTile{300.f, 420.f};
constexpr float kDetailsY = -460.f;
constexpr Vec2 kHeadingSize{1016.f, 88.f};
// Percentage points a second: a full bar in under two seconds.
constexpr float kBarSpeed = 60.f;
constexpr Color kBand{1.f, 1.f, 1.f, 0.45f};

void BuildManagers() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    BuildAudioManager();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
}

engine::Text* Heading(engine::Transform* parent, const char* name, const char16_t* key, float y) {
    engine::Text* heading = ui::AddCaption(parent, name, key, theme::kTitleFont, theme::kInk, kHeadingSize, {0.f, y});
    heading->SetBold(true);
    heading->SetWrap(false);
    heading->SetAlignment(engine::TextAnchor::MiddleLeft);
    return heading;
}

engine::Image* Strip(engine::Transform* parent, const char* name, Vec2 size, float y, Color colour, float radius) {
    engine::GameObject* strip = ui::Node(name, parent, size, {0.f, y});
    engine::Image* image = ui::AddPanel(strip, colour, radius, false);
    image->SetRaycastTarget(false);
    return image;
}

struct CategoryScreenParts {
    engine::GameObject* screen = nullptr;
    engine::CanvasInput* input = nullptr;
    engine::GameObject* main = nullptr;
    HubTopBarParts topBar;
    engine::GameObject* yourPackages = nullptr;
    engine::GameObject* closeInner = nullptr;
    CategoryListParts locked;
    CategoryDetailsParts details;
    engine::Image* band = nullptr;
    engine::Image* line = nullptr;
    engine::Image* arrow = nullptr;
    CategoryListParts opened;
    engine::GameObject* cursor = nullptr;
    TutorialLayerParts tutorial;
    HubPopupParts popups;
};

// The children of GOCategoryScreen, in drawing order. The fade panel's child positions count
// among them, so this order is what those positions mean:
//    0 Background
//    1 MainCategoryPanel        top bar (settings, back, balance, plus), "Your categories",
//                               PanelCloseCategoryInner ("New categories" and the locked list)
//    2 CategoryDetailsBlock     the details panel, resting off-screen to the right
//    3 OpenCategoryListImage    the band behind the opened list
//    4 EmptyWhiteLineElement    the line under the opened list, with the Arrow on it
//    5 OpenedCategories         the opened list (OpenedContainerCategory) and the guide cursor
//    6 TutorialCanvas
//    7 FadePanelMain            at rest
//    8 CategoryPopupBlock       the offer dialog
//    9 AlertNotEnough, then SettingsPanelForCategoriesScreen, PopupForRateMe,
//      PopupForInternetConnection, PopupForLoadPack and BankCategoryScreen
// Moved to 5 (the tutorial's category step) the fade panel dims the locked list and the settings
// and plus buttons and leaves the opened tiles, the cursor and the tutorial layer above it; at 7
// it lies under the offer dialog and every pop-up; at 8 (the coins pop-up) it dims the offer
// dialog too and stays under the alert and the cards.
CategoryScreenParts BuildCategoryScreen(engine::Transform* canvas) {
    CategoryScreenParts parts;
    parts.screen = ui::Node("GOCategoryScreen", canvas, canvas->size());
    parts.input = parts.screen->AddComponent<engine::CanvasInput>();
    engine::Transform* screen = parts.screen->transform();
    ui::AddBackground(screen, "CategoryBackground");

    parts.main = ui::Node("MainCategoryPanel", screen, screen->size());
    engine::Transform* main = parts.main->transform();
    parts.topBar = BuildHubTopBar(main, {kTopBarY});
    parts.yourPackages = Heading(main, "YourPackages", u"your_categories", kYourPackagesY)->gameObject();
    parts.closeInner = ui::Node("PanelCloseCategoryInner", main, screen->size());
    Heading(parts.closeInner->transform(), "NewCategories", u"new_categories", kNewCategoriesY);
    LockedCategoryListOptions locked;
    locked.size = kLockedListSize;
    locked.at = {0.f, kLockedListY};
    locked.tileSize = kLockedTile;
    parts.locked = BuildLockedCategoryList(parts.closeInner->transform(), locked);

    parts.details = BuildCategoryDetails(screen, "CategoryDetailsBlock",
                                         {{1016.f, 840.f}, {ProgressCategoryCntrl::HIDDEN_X, kDetailsY}});

    parts.band = Strip(screen, "OpenCategoryListImage", {1160.f, kOpenedListSize.y + 24.f}, kOpenedListY, kBand, 48.f);
    parts.line = Strip(screen, "EmptyWhiteLineElement", {1016.f, 8.f}, kLineY, Color::White(), 4.f);
    // Under the first tile until a tile is tapped.
    engine::GameObject* arrow =
        ui::Node("Arrow", parts.line->transform(), {132.f, 20.f}, {-540.f + kOpenedSpacing + kOpenedTile.x / 2.f, 0.f});
    arrow->SetTag("Arrow");
    parts.arrow = ui::AddPanel(arrow, theme::kAccent, 10.f, false);
    parts.arrow->SetRaycastTarget(false);

    engine::GameObject* opened = ui::Node("OpenedCategories", screen, kOpenedListSize, {0.f, kOpenedListY});
    OpenedCategoryListOptions list;
    list.size = kOpenedListSize;
    list.tileSize = kOpenedTile;
    list.spacing = kOpenedSpacing;
    parts.opened = BuildOpenedCategoryList(opened->transform(), list);
    // The guide cursor of the tutorial's category step: a pointing hand, shrunk to nothing until
    // the step brings it to the first tile at full size.
    parts.cursor = ui::Node("CursorCntrl", opened->transform(), {160.f, 160.f});
    ui::AddNamedIcon(parts.cursor->transform(), "pointer", 160.f, {60.f, -20.f});
    parts.cursor->transform()->SetLocalScale({0.f, 0.f, 1.f});

    parts.tutorial = BuildTutorialLayer(screen);

    parts.popups = BuildHubPopups(screen);
    return parts;
}

// A tile of a list: the prefab, anchored as a grid cell, with its controller, badges and price.
CategoryGOController::Template TileTemplate(const CategoryTileOptions& options) {
    return [options](engine::Transform* container) -> engine::GameObject* {
        const CategoryTileParts parts = BuildCategoryTile(container, options);
        AnchorAsGridCell(parts.root);
        auto* tile = parts.root->AddComponent<CategoryGOController>();
        tile->Title = parts.title;
        tile->Percents = parts.percents;
        tile->Icon = parts.icon;
        tile->FreeCategory = BuildFreeCategoryBadge;
        tile->CategoryWithDiscount = BuildCategoryWithDiscountBadge;
        tile->HitOffer = BuildHitOfferBadge;
        if (parts.price) {
            auto* price = parts.root->AddComponent<CategoryPriceTag>();
            price->PriceRow = parts.price;
            price->PriceText = parts.priceText;
        }
        ui::Bind(parts.button, tile, &CategoryGOController::ButtonClickData);
        return parts.root;
    };
}

CategoryList* WireList(const CategoryListParts& list, const CategoryTileOptions& tile) {
    auto* controller = list.root->AddComponent<CategoryList>();
    controller->CategoryTemplate = TileTemplate(tile);
    controller->ContainerCategories = list.content;
    controller->Spacing = list.spacing;
    return controller;
}

ProgressCategoryCntrl* WireDetails(const CategoryDetailsParts& details, GameControllerStartScene* c) {
    auto* bar = details.bar->AddComponent<Progress>();
    bar->_progressImage = details.barFill;
    bar->speed = kBarSpeed;
    auto* number = details.number->gameObject()->AddComponent<ProgressCntrl>();
    number->_titleLevel = details.number;
    number->_progressBar = bar;
    c->progressCntrl = number;

    auto* panel = details.root->AddComponent<ProgressCategoryCntrl>();
    panel->GameControllerStartScene = c;
    panel->Progress = bar;
    panel->FullImageCategory = details.picture;
    panel->TitleCategory = details.title;
    ui::Bind(details.start, panel, &ProgressCategoryCntrl::ClickStartGame);
    return panel;
}

// The one place the scene's controllers get their fields and its buttons their operations.
void WireCategorySelection(GameControllerStartScene* c, const CategoryScreenParts& s, const InitialScreenParts& initial,
                           ShowRewarded* rewarded) {
    using C = GameControllerStartScene;
    c->PanelInitialScreen = initial.root;
    c->Logo = initial.logo;
    c->LogoLocal = {engine::Sprite::Load("Images/Logo/LogoLocal_0"), engine::Sprite::Load("Images/Logo/LogoLocal_1")};
    c->PlayGameAnim = initial.playAnimation;
    // The initial screen's logo by language group, by the same rule as the controller's own step.
    auto* preload = initial.root->AddComponent<PreloadManager>();
    preload->Logo = initial.logo;
    preload->LogoLocal = c->LogoLocal;
    ui::Bind(initial.play, c, &C::ShowCategoryContainer);

    c->GOCategoryScreen = s.screen;
    c->GRCategoryScreen = s.input;
    c->MainCategoryPanel = s.main;
    c->TutorialCanvas = s.tutorial.root;
    s.tutorial.game->_gameControllerStartScene = c;
    s.tutorial.cursor->gameControllerStartScene = c;
    c->PanelCloseCategoryInner = s.closeInner;
    c->YourPackages = s.yourPackages;
    c->EmptyWhiteLineElement = s.line;
    c->Arrow = s.arrow;
    c->OpenCategoryListImage = s.band;

    c->SettingsButton = s.topBar.settings;
    c->BackButtonLb = s.topBar.back;
    c->PlusButton = s.topBar.plus;
    c->CoinsForCategoryScreen = s.topBar.balance;
    ui::Bind(s.topBar.settings, c, &C::ShowSettingsMain);
    ui::Bind(s.topBar.back, c, &C::HideCategoryDetails);
    ui::Bind(s.topBar.plus, c, &C::ShowBankMain);

    c->OpenCategoryList = WireList(s.opened, {kOpenedTile, false});
    c->OpenedContainerCategory = s.opened.content;
    c->CloseCategoryList = WireList(s.locked, {kLockedTile, true});
    auto* cursor = s.cursor->AddComponent<CursorCntrl>();
    cursor->gameControllerStartScene = c;
    cursor->CanvasMainScene = s.screen;
    c->CursorCntrl = cursor;

    c->CategoryDetailsBlock = WireDetails(s.details, c)->gameObject();
    WireHubPopups(s.popups, c, rewarded);
}

} // namespace

void BuildCategorySelectionScene() {
    BuildManagers();

    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    controllerObject->SetTag("GameController");
    auto* controller = controllerObject->AddComponent<GameControllerStartScene>();
    auto* rewarded = engine::GameObject::Create("ShowRewarded")->AddComponent<ShowRewarded>();

    engine::GameObject* canvas =
        ui::Node("Canvas", nullptr, {engine::Camera::kReferenceWidth, engine::Camera::kReferenceHeight});
    const CategoryScreenParts screen = BuildCategoryScreen(canvas->transform());
    InitialScreenOptions initial;
    initial.logo = engine::Sprite::Load("Images/Logo/LogoLocal_0");
    const InitialScreenParts initialScreen = BuildInitialScreen(canvas->transform(), initial);

    // Over everything: the player must see when progress is not being saved.
    BuildSaveNotice(canvas->transform());

    WireCategorySelection(controller, screen, initialScreen, rewarded);
}
