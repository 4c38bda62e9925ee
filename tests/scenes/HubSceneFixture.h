/*
 * Builds a category-selection scene in code and runs it without a window, so a test can tap tiles
 * and read back what the controllers did. BuildHubScene creates the objects and wires them into
 * the controller's fields; the small helpers above it each make one kind of object. HubSceneTest
 * prepares data, sounds and preferences in its constructor, the test then edits the shared game
 * data or preferences, and Enter saves that data and loads the scene. Accessors such as Panel and
 * Dialog go through the tagged controller, so they need a loaded scene.
 */
#pragma once
// A small category-selection scene built in the test from engine objects, for the rules of the
// controllers (the game's own scene content is tested in CategorySelection*Tests.cpp): the
// managers first (as every scene of the game), then the controller, the two tile lists, the
// details panel with its bar, the offer dialog, the pop-ups, the initial screen and the fade
// panel. It is registered as "Category_selection_scene" in place of the game's own, beside the
// game's real level scene "TestPlay", and runs on the starter data set. Tiles are laid out in a row as a grid would: tile k's centre sits at
// w/2 + k(w + s) from the left edge of its container, which is anchored with its left edge at the
// strip's left edge (anchored x 0 there; its local x is -540).
//
// The canvas children, in drawing order (the fade panel's sibling positions move it among them):
//   0 CategoryScreen  1 DetailsBlock  2 SettingsPopup  3 RateMePopup  4 NoConnectionPopup
//   5 OpenedStrip  6 TutorialCanvas  7 OfferDialog  8 NotEnoughPopup  9 BankPopup
//   10 LoadPackPopup  11 InitialScreen  12 FadePanel
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundFiles.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryGOController.h"
#include "game/categories/CategoryList.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/PopupHost.h"
#include "game/categories/Progress.h"
#include "game/categories/ProgressCategoryCntrl.h"
#include "game/categories/ProgressCntrl.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/GameScenes.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/tutorial/CursorCntrl.h"
#include "support/PastTutorial.h"
#include "support/StarterData.h"

namespace hub_test {

// CategoryNamed compares these, as UTF-8, with the first translatable name of each category, so
// they must match the starter data letter for letter. The first three are opened at the start
// (tiles 0 to 2) and the last two are locked (tiles 3 and 4).
inline constexpr const char* kAnimals = "Животные";
inline constexpr const char* kSport = "Спорт";
inline constexpr const char* kFood = "Еда";
inline constexpr const char* kNature = "Природа";
inline constexpr const char* kCities = "Города";

// One step from tile to tile is 300 + 40 = 340, so the first three centres are at 150, 490 and 830
// and the third tile ends at 980, still inside the 1080 wide strip.
inline constexpr float kTileWidth = 300.f;
inline constexpr float kSpacing = 40.f;
// The key the tile template's title carries before a tile sets its own.
inline constexpr const char16_t* kTemplateTitleKey = u"category_title";
inline constexpr float kDetailsY = -300.f;
// A pop-up is 600 high, so at rest its top edge is at -1700, well below the canvas's lower edge at
// -960.
inline constexpr float kPopupRestY = -2000.f;

// These paths are looked up by object name. Renaming or reparenting a node in BuildHubScene means
// changing the path here too, or Active reads false for an object that is there.
inline constexpr const char* kOpened = "Canvas/OpenedStrip/OpenedContainer";
inline constexpr const char* kLocked = "Canvas/CategoryScreen/MainCategoryPanel/LockedStrip/LockedContainer";
inline constexpr const char* kTopBar = "Canvas/CategoryScreen/MainCategoryPanel/TopBar";
inline constexpr const char* kFade = "Canvas/FadePanel";
inline constexpr const char* kInitialScreen = "Canvas/InitialScreen";
inline constexpr const char* kPlayButton = "Canvas/InitialScreen/PlayButton";
inline constexpr const char* kStartButton = "Canvas/DetailsBlock/StartButton";
// The constructor puts a sound under "Audio/" for each of these names.
inline const std::vector<std::string> kEffects{"tap", "level", "button_click", "right_word", "wrong_word", "hint"};

// Connects a button's click to a method without parameters, standing in for the wiring a scene
// file would hold.
template <class Target>
void Bind(engine::Button* button, Target* target, void (Target::*operation)()) {
    // The listener keeps a Ref and asks it for the target at each click, so a click after the
    // reference has gone empty does nothing instead of calling through a stale pointer.
    button->onClick.AddListener([ref = engine::Ref<Target>(target), operation] {
        if (Target* live = ref.get()) (live->*operation)();
    });
}

// The position is local to the parent. A null parent makes a root object, as for the canvas.
// Children keep the order of these calls, which decides what is drawn over what.
inline engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                                engine::Vec2 at = {}) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetSize(size);
    object->transform()->SetLocalPosition({at.x, at.y, 0.f});
    return object;
}

inline engine::Text* AddText(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                             engine::Vec2 at = {}) {
    return Node(name, parent, size, at)->AddComponent<engine::Text>();
}

// The image is added along with the button to give it a surface that taps can hit.
inline engine::Button* AddButton(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                 engine::Vec2 at) {
    engine::GameObject* object = Node(name, parent, size, at);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

// The badge sits flush in the tile's upper right corner: its centre (110, 160) plus half its size,
// 40, gives (150, 200), which is half of the 300 by 400 tile.
inline engine::GameObject* Badge(engine::Transform* parent, const char* name) {
    engine::GameObject* badge = Node(name, parent, {80.f, 80.f}, {110.f, 160.f});
    // The badge covers part of the tile's button, so it must let taps through.
    badge->AddComponent<engine::Image>()->SetRaycastTarget(false);
    return badge;
}

// The tile template: a button with a title, a percentage, a picture and the three badges.
inline engine::GameObject* Tile(engine::Transform* parent) {
    // The count is taken before the new tile joins the parent. Read after Node, the first tile
    // would get k = 1 and the whole row would start one step too far right.
    const float k = static_cast<float>(parent->childCount());
    const float x = kTileWidth / 2.f + k * (kTileWidth + kSpacing);
    engine::GameObject* tile = Node("CategoryTile", parent, {kTileWidth, 400.f});
    // Replaces the position Node gave: the tile hangs from the middle of the container's left
    // edge, so x is measured from that edge and not from the centre.
    tile->transform()->AnchorAt({0.f, 0.5f}, {x, 0.f});
    tile->AddComponent<engine::Image>();
    auto* button = tile->AddComponent<engine::Button>();
    auto* controller = tile->AddComponent<CategoryGOController>();
    engine::Text* title = AddText(tile->transform(), "Title", {280.f, 60.f}, {0.f, -150.f});
    title->gameObject()->AddComponent<TextLocalization>()->Key(kTemplateTitleKey);
    controller->Title = title;
    controller->Percents = AddText(tile->transform(), "Percents", {280.f, 50.f}, {0.f, 150.f});
    engine::GameObject* icon = Node("Icon", tile->transform(), {240.f, 240.f});
    auto* iconImage = icon->AddComponent<engine::Image>();
    // The picture covers most of the tile, and as a raycast target it would take the taps meant
    // for the button below it.
    iconImage->SetRaycastTarget(false);
    controller->Icon = iconImage;
    // Badges are handed over as functions that build one under a given parent. Tile makes none
    // itself, so a test can tell by a badge's presence that it was asked for.
    controller->FreeCategory = [](engine::Transform* p) { return Badge(p, "BadgeFree"); };
    controller->CategoryWithDiscount = [](engine::Transform* p) { return Badge(p, "BadgeDiscount"); };
    controller->HitOffer = [](engine::Transform* p) { return Badge(p, "BadgeHit"); };
    Bind(button, controller, &CategoryGOController::ButtonClickData);
    return tile;
}

// Makes the strip, its container and the list component, but no tiles: the list gets Tile as its
// template and fills the container later.
inline CategoryList* BuildList(engine::Transform* parent, const std::string& name, const std::string& containerName,
                               float y) {
    // The strip spans the screen; its container's anchored x 0 is the left of the screen.
    engine::GameObject* strip = Node(name, parent, {1080.f, 420.f}, {0.f, y});
    auto* list = strip->AddComponent<CategoryList>();
    engine::GameObject* container = Node(containerName, strip->transform(), {1080.f, 420.f});
    // Pivot and anchor are both on the left edge, so the container covers the strip exactly. With
    // a centred pivot it would start 540 to the left of the strip and the first tile would be off
    // the screen.
    container->transform()->SetPivot({0.f, 0.5f});
    container->transform()->AnchorAt({0.f, 0.5f});
    list->ContainerCategories = container;
    list->CategoryTemplate = Tile;
    // Tile places itself with the same constant, so the spacing the list knows and the real gaps
    // between the tiles agree.
    list->Spacing = kSpacing;
    return list;
}

// The pop-up starts active but out of sight: it is hidden by its position below the screen and not
// by its active flag.
inline DialogCntrl* BuildPopup(engine::Transform* canvas, const std::string& name) {
    engine::GameObject* popup = Node(name, canvas, {800.f, 600.f}, {0.f, kPopupRestY});
    popup->AddComponent<engine::Image>();
    return popup->AddComponent<DialogCntrl>();
}

// The scene builder registered under the start scene's name. The order of the nodes made under the
// canvas is part of the contract, since tests check the fade panel's sibling index against it.
inline void BuildHubScene() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    BuildAudioManager();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();

    engine::GameObject* holder = engine::GameObject::Create("GameController");
    // Controller() finds the controller by this tag. The component is added before the canvas
    // exists, and its fields are filled in as each object is made.
    holder->SetTag("GameController");
    auto* c = holder->AddComponent<GameControllerStartScene>();

    engine::GameObject* canvas = Node("Canvas", nullptr, {1080.f, 1920.f});
    engine::Transform* root = canvas->transform();

    // 0: the category screen.
    engine::GameObject* screen = Node("CategoryScreen", root, {1080.f, 1920.f});
    c->GOCategoryScreen = screen;
    c->GRCategoryScreen = screen->AddComponent<engine::CanvasInput>();
    engine::GameObject* main = Node("MainCategoryPanel", screen->transform(), {1080.f, 1920.f});
    c->MainCategoryPanel = main;
    engine::GameObject* bar = Node("TopBar", main->transform(), {1080.f, 160.f}, {0.f, 820.f});
    c->SettingsButton = AddButton(bar->transform(), "SettingsButton", {140.f, 140.f}, {-440.f, 0.f});
    // The back button shares its place with the settings button, both at x -440, so it starts
    // inactive; with both active they would lie on top of each other.
    engine::Button* back = AddButton(bar->transform(), "BackButton", {140.f, 140.f}, {-440.f, 0.f});
    back->gameObject()->SetActive(false);
    Bind(back, c, &GameControllerStartScene::HideCategoryDetails);
    c->BackButtonLb = back;
    c->PlusButton = AddButton(bar->transform(), "PlusButton", {140.f, 140.f}, {440.f, 0.f});
    Bind(c->PlusButton.get(), c, &GameControllerStartScene::ShowBankMain);
    Bind(c->SettingsButton.get(), c, &GameControllerStartScene::ShowSettingsMain);
    c->CoinsForCategoryScreen = AddText(bar->transform(), "Coins", {200.f, 80.f}, {250.f, 0.f});
    c->CloseCategoryList = BuildList(main->transform(), "LockedStrip", "LockedContainer", -600.f);
    c->PanelCloseCategoryInner = Node("PanelCloseCategoryInner", main->transform(), {1080.f, 80.f}, {0.f, -360.f});
    c->YourPackages = Node("YourPackages", main->transform(), {1080.f, 80.f}, {0.f, 300.f});
    // These decorations are not raycast targets, so they never take a tap from what lies under
    // them.
    auto image = [&](const std::string& name, engine::Vec2 at) {
        auto* made = Node(name, main->transform(), {200.f, 20.f}, at)->AddComponent<engine::Image>();
        made->SetRaycastTarget(false);
        return made;
    };
    c->EmptyWhiteLineElement = image("EmptyWhiteLine", {0.f, 260.f});
    c->Arrow = image("Arrow", {-390.f, 250.f});
    c->Arrow->gameObject()->SetTag("Arrow");
    c->OpenCategoryListImage = image("OpenListImage", {0.f, 720.f});
    // The cursor is a child of the screen and not of MainCategoryPanel, so switching that panel
    // off does not hide it.
    c->CursorCntrl = Node("Cursor", screen->transform(), {80.f, 80.f})->AddComponent<CursorCntrl>();

    // 1: the details panel, resting off-screen to the right.
    engine::GameObject* details =
        Node("DetailsBlock", root, {1080.f, 1000.f}, {ProgressCategoryCntrl::HIDDEN_X, kDetailsY});
    details->AddComponent<engine::Image>();
    auto* panel = details->AddComponent<ProgressCategoryCntrl>();
    panel->GameControllerStartScene = c;
    panel->FullImageCategory =
        Node("FullImage", details->transform(), {600.f, 600.f}, {0.f, 150.f})->AddComponent<engine::Image>();
    engine::Text* title = AddText(details->transform(), "Title", {800.f, 80.f}, {0.f, -200.f});
    title->gameObject()->AddComponent<TextLocalization>()->Key(kTemplateTitleKey);
    panel->TitleCategory = title;
    engine::GameObject* barObject = Node("Bar", details->transform(), {800.f, 40.f}, {0.f, -280.f});
    auto* barImage = barObject->AddComponent<engine::Image>();
    // A filled image shows only its fill amount, so the bar starts out empty at 0.
    barImage->SetType(engine::Image::Type::Filled);
    barImage->SetFillAmount(0.f);
    auto* progress = barObject->AddComponent<Progress>();
    progress->_progressImage = barImage;
    // The speed has to be set: a bar left with speed 0 and no image is expected to log two error
    // lines in the bare scene of HubSceneStartTests.cpp.
    progress->speed = 50.f;
    panel->Progress = progress;
    auto* completion = Node("Completion", details->transform(), {200.f, 60.f}, {0.f, -340.f});
    auto* numbers = completion->AddComponent<ProgressCntrl>();
    numbers->_titleLevel = completion->AddComponent<engine::Text>();
    // The panel and the level numbers share this one Progress component, so both act on the same
    // bar.
    numbers->_progressBar = progress;
    c->progressCntrl = numbers;
    Bind(AddButton(details->transform(), "StartButton", {400.f, 140.f}, {0.f, -430.f}), panel,
         &ProgressCategoryCntrl::ClickStartGame);
    c->CategoryDetailsBlock = details;

    // 2 to 4: pop-ups.
    c->SettingsPanelForCategoriesScreen = BuildPopup(root, "SettingsPopup");
    c->PopupForRateMe = BuildPopup(root, "RateMePopup");
    c->PopupForInternetConnection = BuildPopup(root, "NoConnectionPopup");

    // 5: the opened list, above the fade panel during the tutorial's category step.
    c->OpenCategoryList = BuildList(root, "OpenedStrip", "OpenedContainer", 500.f);
    c->OpenedContainerCategory = c->OpenCategoryList->ContainerCategories.get();

    // 6: the tutorial layer.
    engine::GameObject* tutorial = Node("TutorialCanvas", root, {1080.f, 1920.f});
    tutorial->SetActive(false);
    c->TutorialCanvas = tutorial;

    // 7: the offer dialog, resting below the screen, with its ten hidden title and caption slots.
    engine::GameObject* offer = Node("OfferDialog", root, {900.f, 900.f}, {0.f, DialogWindow::HIDDEN_Y});
    offer->AddComponent<engine::Image>();
    auto* dialog = offer->AddComponent<DialogWindow>();
    for (size_t i = 0; i < DialogWindow::SLOT_COUNT; ++i) {
        // Each pass adds one title and one caption, so index i means the same pair in both
        // vectors: pass 0 makes Title0 and Caption0. The address comparison tells which vector is
        // being filled.
        for (auto* slots : {&dialog->DialogTitle, &dialog->Textinput}) {
            const char* kind = slots == &dialog->DialogTitle ? "Title" : "Caption";
            engine::Text* text = AddText(offer->transform(), kind + std::to_string(i), {600.f, 60.f});
            text->gameObject()->AddComponent<TextLocalization>();
            text->gameObject()->SetActive(false);
            slots->emplace_back(text);
        }
    }
    dialog->IconCoinOnButton = Node("Coin", offer->transform(), {60.f, 60.f});
    dialog->DialogFullImg = Node("Picture", offer->transform(), {300.f, 300.f})->AddComponent<engine::Image>();
    dialog->_gameControllerStartScene = c;
    c->CategoryPopupBlock = offer;

    // 8 to 10: more pop-ups.
    c->AlertNotEnough = BuildPopup(root, "NotEnoughPopup");
    c->BankCategoryScreen = BuildPopup(root, "BankPopup");
    c->PopupForLoadPack = BuildPopup(root, "LoadPackPopup");

    // 11: the initial screen.
    engine::GameObject* initial = Node("InitialScreen", root, {1080.f, 1920.f});
    initial->AddComponent<engine::Image>();
    c->PanelInitialScreen = initial;
    c->Logo = Node("Logo", initial->transform(), {600.f, 300.f}, {0.f, 400.f})->AddComponent<engine::Image>();
    // The index chooses the logo: the start tests expect entry 0 for English and German and entry
    // 1 for Russian, Ukrainian and Belarusian. The sprite names are what those tests compare.
    c->LogoLocal = {std::make_shared<engine::Sprite>("LogoLocal_0", engine::Vec2{600.f, 300.f}),
                    std::make_shared<engine::Sprite>("LogoLocal_1", engine::Vec2{600.f, 300.f})};
    engine::Button* play = AddButton(initial->transform(), "PlayButton", {400.f, 160.f}, {0.f, -300.f});
    Bind(play, c, &GameControllerStartScene::ShowCategoryContainer);
    c->PlayGameAnim = play->gameObject()->AddComponent<engine::Animator>();

    // 12: the fade panel.
    engine::GameObject* fade = Node("FadePanel", root, {1080.f, 1920.f});
    // The panel fills the canvas and carries a button, so while it is active it catches taps on
    // everything drawn below it. Being made last puts it at index 12 until it is moved.
    fade->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.5f});
    fade->AddComponent<engine::Button>();
    fade->AddComponent<PopupHost>();
    fade->SetActive(false);
    c->FadePanelMain = fade;
}

// The base of the category-selection tests. Nothing is loaded at construction, so a test first
// edits Data(), Player() or the preferences, then calls Enter, and only then uses the controller,
// panel, dialog or tile accessors.
class HubSceneTest : public ::testing::Test {
protected:
    // Options runs before the runner is built, so the language override and the scene registration
    // are ready for it; the starter data and preferences follow once the runner exists.
    HubSceneTest() : runner(Options()) {
        test_support::UseStarterData();
        // Drops the lines logged during the set-up, so tests that count log lines see only what
        // came later.
        engine::Log::Clear();
        for (const std::string& name : kEffects) sounds.Wav("Audio/" + name, 5.0);
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
        // Effects are on because tests read which ones started; music is off.
        engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_ON);
        engine::PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, ConstantsManager::MUSIC_OFF);
        // A returning player past the tutorial, unless a test says otherwise.
        test_support::SetUpPastTutorial();
    }
    // Overrides of the language or the network live outside the fixture and would otherwise reach
    // the next test.
    ~HubSceneTest() override { engine::DeviceInfo::ResetOverrides(); }

    // Static because it is called while the fixture is still being constructed and so must not
    // touch its members.
    static engine::HeadlessRunner::Options Options() {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        // The order matters: the game registers its own scenes first, then the start scene is
        // registered again with the fixture's builder. The other way round, the game's scene would
        // take the name back.
        o.registerScenes = [] {
            RegisterGameScenes();
            engine::SceneManager::Register(ConstantsManager::START_SCENE, 1, BuildHubScene);
        };
        return o;
    }

    static GameData& Data() { return *DataManager::SharedGameData(); }
    // The leading colons name the global type, which this function's own name hides inside the
    // class.
    static ::Player& Player() { return *Data().CurrentPlayer; }
    static std::shared_ptr<Category> CategoryNamed(const char* name) {
        // Null entries and categories without names are skipped, so a test may add such entries
        // and still search. The result points to the live object, so changes through it change the
        // game data; it is null when no name matches.
        for (const auto& category : Data().AllCategories)
            if (category && !category->TranslatableFields.empty() &&
                engine::Utf16To8(category->TranslatableFields[0]->Name) == name)
                return category;
        return nullptr;
    }
    // Completes the first `count` levels of a category.
    static void Complete(const char* name, size_t count) {
        auto category = CategoryNamed(name);
        // A count beyond the number of levels stops at the last one: 4 on a category of three
        // marks three. Levels past the count keep their state, and the category must exist.
        for (size_t i = 0; i < count && i < category->Levels.size(); ++i) category->Levels[i]->IsCompleted = true;
    }
    // Grows a category to `total` levels, copies of its last one, all uncompleted.
    static void Grow(const char* name, size_t total) {
        auto category = CategoryNamed(name);
        // Each new level copies the one before it, so the category needs at least one level. Going
        // from 3 to 5 adds two; a total at or below the present size changes nothing.
        while (category->Levels.size() < total) {
            // A new object for each level: pushing the same pointer again would make the completed
            // flag shared between entries.
            auto level = std::make_shared<Level>(*category->Levels.back());
            level->IsCompleted = false;
            category->Levels.push_back(level);
        }
    }
    static void Save() { engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, GameDataJson::ToJson(Data())); }

    // Saves the state and opens the category selection up to its set-up tiles.
    void Enter() {
        // Saving comes before loading, so edits the test made to the shared data are in storage
        // when the scene starts.
        Save();
        runner.LoadScene(ConstantsManager::START_SCENE);
        runner.Frames(2);
    }

    // Looked up on every call because each Enter builds a new scene; a pointer kept from an
    // earlier one should not be used after it. Panel, Dialog and Bar do not check for null, so
    // they need a scene with its controller.
    GameControllerStartScene* Controller() const {
        engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
        return holder ? holder->GetComponent<GameControllerStartScene>() : nullptr;
    }
    ProgressCategoryCntrl* Panel() const { return Controller()->DetailsPanel(); }
    DialogWindow* Dialog() const { return Controller()->OfferDialog(); }
    Progress* Bar() const { return Panel()->Progress.get(); }
    // Takes the category's Id, not its place in the row: OpenedTile(1) gives
    // "Canvas/OpenedStrip/OpenedContainer/Category1".
    static std::string OpenedTile(int id) { return std::string(kOpened) + "/Category" + std::to_string(id); }
    static std::string LockedTile(int id) { return std::string(kLocked) + "/Category" + std::to_string(id); }
    CategoryGOController* TileController(const std::string& path) const {
        engine::GameObject* tile = runner.Find(path);
        return tile ? tile->GetComponent<CategoryGOController>() : nullptr;
    }
    engine::Button* TileButton(const std::string& path) const {
        engine::GameObject* tile = runner.Find(path);
        return tile ? tile->GetComponent<engine::Button>() : nullptr;
    }
    std::u16string TileText(const std::string& path, const char* child) const {
        engine::GameObject* text = runner.Find(path + "/" + child);
        // A missing child gives a marker text, so the test fails with a readable difference and
        // does not stop on a null pointer.
        return text ? text->GetComponent<engine::Text>()->text() : u"(none)";
    }
    std::u16string TitleKey(const std::string& path) const {
        return runner.Find(path + "/Title")->GetComponent<TextLocalization>()->Key();
    }
    float PanelX() const { return Panel()->transform()->localPosition().x; }
    engine::GameObject* FadePanel() const { return Controller()->FadePanelMain.get(); }
    // A tap on the fade panel where no pop-up of the fixture lies over it.
    bool TapFade() {
        // The lowest content at rest on the screen is the locked strip, centred at -600 and 420
        // high, so it ends at -810. A point at -900 is below it and still above the canvas's edge
        // at -960.
        const auto tap = engine::TapRouter::TapAt({0.f, -900.f});
        return tap.delivered && tap.handler == FadePanel();
    }
    // The lookup passes over inactive objects, so false means either hidden or not there. Tests
    // that must tell the two apart read activeSelf through a controller field.
    bool Active(const std::string& path) const { return runner.Find(path) != nullptr; }
    static std::vector<std::string> Effects(const char* source) { return audio_test::Recorder().StartedClips(source); }
    static std::string Playing(const char* source) { return audio_test::Recorder().PlayingClip(source); }

    // Declared before the runner on purpose: members are built in this order and destroyed in
    // reverse, so the sound folder outlives the runner that plays from it.
    audio_test::SoundFolder sounds{true};
    engine::HeadlessRunner runner;
};

} // namespace hub_test
