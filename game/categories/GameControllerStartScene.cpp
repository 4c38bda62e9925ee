/*
 * Runs the category selection: at start it sorts the player's categories into an opened and a
 * locked list, then turns taps into a details panel, an offer dialog, a pop-up or a level load.
 * Start has to fill _curPlayer and _curCategories before ChooseLogo and SortCategories read them.
 * The category held by the details panel doubles as the record of whether that panel is open.
 * Pop-ups share one fade panel, so opening one binds the fade's tap to the matching closing
 * method, and going from one pop-up to the next rebinds it instead of hiding it.
 */
#include "game/categories/GameControllerStartScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryList.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/PopupHost.h"
#include "game/categories/ProgressCategoryCntrl.h"
#include "game/categories/ProgressCntrl.h"
#include "game/data/BuildSettings.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/PreloadManager.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/CursorCntrl.h"

namespace {

// Has to be in the build's scene list; ClickOnPlayCategory checks that before it loads.
constexpr const char* kLevelScene = "TestPlay";
// The fade panel's places in the drawing order among its siblings.
constexpr int kFadeForTutorial = 5;
// The fade's place under the offer dialog. Closing the bank or the no-connection pop-up brings the
// fade back here.
constexpr int kFadeForDialogs = 7;
// One place further along than kFadeForDialogs, used while the bank is open; HideBankMain moves
// the fade back from 8 to 7.
constexpr int kFadeForBank = 8;

using StateOfCategories = ConstantsManager::StateOfCategories;

// Null is accepted here and in the helpers below, so a scene reference that was not set costs one
// effect and not the whole step.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the component's whole object, children included, whereas SetShown below disables just
// the image and leaves its object active.
void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void SetShown(engine::Image* image, bool shown) {
    if (image) image->SetEnabled(shown);
}

// The first entry's Name serves as the category's key. The entry pointer is tested too, because
// ClickOnPlayCategory dereferences front() on the strength of this check.
bool HasKeyName(const std::shared_ptr<Category>& category) {
    return category && !category->TranslatableFields.empty() && category->TranslatableFields.front();
}

} // namespace

// ---- start-up ----------------------------------------------------------------------------

void GameControllerStartScene::Start() {
    // Comes first so that unset references are reported even when the missing data manager ends
    // the start-up early.
    CheckWiring();
    _dataManager = DataManager::I();
    DataManager* data = Data();
    // After this return _curPlayer stays null and both category lists stay empty.
    if (!data) {
        engine::Log::Error("The category selection has no data manager; no category is shown");
        return;
    }
    _curCategories = data->GameData->AllCategories;
    _curPlayer = data->GameData->CurrentPlayer;

    // Has to be tested before the block below clears the flag; the other way round, a debug start
    // would run ChooseLogo as well. Skipping it leaves the initial screen as the scene has it, and
    // ShowCategoryContainer takes it down later.
    if (!_curPlayer->Debug_Mode) ChooseLogo();
    if (_curPlayer->Debug_Mode) {
        _curPlayer->Debug_Mode = false;
        // The next scene reads the state back from storage: unsaved, the flag would come back
        // there and keep every level's progress from being saved.
        data->SaveGameState();
    }
    SortCategories();
    UpdatePlayerCoins();
}

// The three components are looked up through their carrier objects, so an entry fails both when
// the object is not set and when it lacks the component. Two logo sprites are required because the
// logo index is 0 or 1.
void GameControllerStartScene::CheckWiring() const {
    const ProgressCategoryCntrl* panel = DetailsPanel();
    const DialogWindow* dialog = OfferDialog();
    const engine::GameObject* fade = FadePanelMain.get();
    RequireWired(*this, {{"PanelInitialScreen", PanelInitialScreen},
                         {"GOCategoryScreen", GOCategoryScreen},
                         {"Logo", Logo},
                         {"LogoLocal (two sprites)", LogoLocal.size() >= 2},
                         {"MainCategoryPanel", MainCategoryPanel},
                         {"TutorialCanvas", TutorialCanvas},
                         {"CategoryDetailsBlock (with a ProgressCategoryCntrl)", panel != nullptr},
                         {"CategoryPopupBlock (with a DialogWindow)", dialog != nullptr},
                         {"PanelCloseCategoryInner", PanelCloseCategoryInner},
                         {"YourPackages", YourPackages},
                         {"FadePanelMain (with a Button and a PopupHost)",
                          fade && fade->GetComponent<engine::Button>() && Fade()},
                         {"CloseCategoryList", CloseCategoryList},
                         {"OpenCategoryList", OpenCategoryList},
                         {"CoinsForCategoryScreen", CoinsForCategoryScreen},
                         {"progressCntrl", progressCntrl},
                         {"SettingsButton", SettingsButton},
                         {"BackButtonLb", BackButtonLb},
                         {"PlusButton", PlusButton}});
}

// The stored key marks that the play button has already been pressed in the tutorial. With the key
// the initial screen is taken down at once; without it the screen stays and gets the logo for the
// current language.
void GameControllerStartScene::ChooseLogo() {
    if (engine::PlayerPrefs::HasKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY)) {
        SetActive(PanelInitialScreen.get(), false);
        // Left during the tutorial (quit or killed after the play button): without its category
        // step again the hub would be open with no way into the tutorial.
        if (!_curPlayer->isTutorialModeDone) ShowTutorialCategoryStep();
        return;
    }
    // The same rule as the logo's PreloadManager, so the two never disagree.
    const size_t entry = PreloadManager::LogoIndex(LocalizationManager::Localization());
    // An index past the end of LogoLocal leaves the sprite that the scene set.
    if (engine::Image* logo = Logo.get())
        if (entry < LogoLocal.size()) logo->SetSprite(LogoLocal[entry]);
}

// Appends to both lists without clearing them, so it is meant to run once, from Start. For
// example, categories A (OPENED), B (another state) and C (OPENED) give openedCategories {A, C}
// and closedCategories {B}.
void GameControllerStartScene::SortCategories() {
    for (const auto& category : _curCategories) {
        if (!category) continue;
        // Its tile could not be named or found again; left out, so tile i stays child i.
        if (!HasKeyName(category)) {
            engine::Log::Error("The category with Id " + std::to_string(category->Id) +
                               " has no name entries; it is left out of the category lists");
            continue;
        }
        // Whatever is not OPENED counts as locked, the same test that ClickOnCategory makes for a
        // tap.
        auto& list = category->CategoryState == StateOfCategories::OPENED ? openedCategories : closedCategories;
        list.push_back(category);
    }
    // Handed over after the loop, when both lists are complete, because tile positions follow list
    // positions.
    if (CategoryList* locked = CloseCategoryList.get()) locked->UpdateCategories(closedCategories);
    if (CategoryList* opened = OpenCategoryList.get()) opened->UpdateCategories(openedCategories);
}

// GoToPlayMarket reads this stored answer and does not ask the device itself, so before the first
// frame update the game counts as offline.
void GameControllerStartScene::Update() { isConnected = engine::DeviceInfo::IsNetworkReachable(); }

// Falls back to the global instance while the stored reference is empty, so the coins can be
// refreshed by a call that comes before Start.
DataManager* GameControllerStartScene::Data() const {
    if (DataManager* data = _dataManager.get()) return data;
    return DataManager::I();
}

ProgressCategoryCntrl* GameControllerStartScene::DetailsPanel() const {
    const engine::GameObject* block = CategoryDetailsBlock.get();
    return block ? block->GetComponent<ProgressCategoryCntrl>() : nullptr;
}

DialogWindow* GameControllerStartScene::OfferDialog() const {
    const engine::GameObject* block = CategoryPopupBlock.get();
    return block ? block->GetComponent<DialogWindow>() : nullptr;
}

PopupHost* GameControllerStartScene::Fade() const {
    const engine::GameObject* fade = FadePanelMain.get();
    return fade ? fade->GetComponent<PopupHost>() : nullptr;
}

std::function<void()> GameControllerStartScene::Later(void (GameControllerStartScene::*operation)()) {
    return PopupHost::Call(this, operation);
}

void GameControllerStartScene::OpenFade(void (GameControllerStartScene::*close)(), int childPosition) {
    if (PopupHost* fade = Fade()) fade->Open(Later(close), childPosition);
}

void GameControllerStartScene::RebindFade(void (GameControllerStartScene::*close)()) {
    if (PopupHost* fade = Fade()) fade->Rebind(Later(close));
}

void GameControllerStartScene::MoveFade(int childPosition) {
    if (PopupHost* fade = Fade()) fade->MoveTo(childPosition);
}

// The result is empty when there is no fade panel. Whoever calls it directly must test it first,
// since calling an empty std::function throws; HideDialogWindowCategory does so.
std::function<void()> GameControllerStartScene::HideFadeLater() {
    PopupHost* fade = Fade();
    return fade ? fade->HideFadeLater() : nullptr;
}

// Shows the balance as it is at the call; it has to be called again after the coins change.
void GameControllerStartScene::UpdatePlayerCoins() {
    engine::Text* text = CoinsForCategoryScreen.get();
    const DataManager* data = Data();
    if (!text || !data) return;
    text->SetText(engine::Utf8To16(std::to_string(data->GameData->CurrentPlayer->Coins)));
}

// ---- the initial screen and the end of the tutorial --------------------------------------

void GameControllerStartScene::ShowCategoryContainer() {
    const DataManager* data = Data();
    // With the tutorial done, the category screen opens without cursor, fade or locked buttons,
    // and the first-start key is not written.
    if (data && data->GameData->CurrentPlayer->isTutorialModeDone) {
        engine::Log::Info("isTutorialModeDone == True");
        // The initial screen is only left here, so a returning player who finds it up (debug mode,
        // or a lost first-start key) must not be stuck on it.
        SetActive(PanelInitialScreen.get(), false);
        SetActive(GOCategoryScreen.get(), true);
        if (engine::CanvasInput* input = GRCategoryScreen.get()) input->SetEnabled(true);
        return;
    }
    ShowTutorialCategoryStep();
    // From now on ChooseLogo skips the initial screen. Until the tutorial is done it repeats the
    // step above instead.
    engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY,
                                ConstantsManager::FIRST_LOAD_START_SCENE_TRUE);
}

// Reached from the play button and, after an interrupted tutorial, from Start through ChooseLogo,
// so it must not rely on the initial screen being up. What it locks and hides is given back by
// EnableInactiveButtons.
void GameControllerStartScene::ShowTutorialCategoryStep() {
    if (engine::Animator* animation = PlayGameAnim.get()) animation->SetEnabled(false);
    SetActive(PanelInitialScreen.get(), false);
    if (engine::CanvasInput* input = GRCategoryScreen.get()) input->SetEnabled(true);
    SetActive(GOCategoryScreen.get(), true);
    // The type needs the leading :: because the member of the same name hides the class inside
    // this scope.
    if (::CursorCntrl* cursor = CursorCntrl.get()) cursor->ClickToCategory();
    SetInteractable(SettingsButton.get(), false);
    SetInteractable(PlusButton.get(), false);
    // Moved and shown directly, not through OpenFade, so no closing method is bound to the fade's
    // tap here.
    if (PopupHost* fade = Fade()) {
        fade->MoveTo(kFadeForTutorial);
        fade->ShowFade();
    }
    SetShown(EmptyWhiteLineElement.get(), false);
    SetShown(Arrow.get(), false);
    SetShown(OpenCategoryListImage.get(), false);
}

// Does nothing until isTutorialModeDone is set, so the flag has to be set before the call. Tile i
// belongs to openedCategories[i], which holds because SortCategories leaves nameless categories
// out of the list.
void GameControllerStartScene::EnableUnnecessaryCategories() {
    const DataManager* data = Data();
    CategoryList* opened = OpenCategoryList.get();
    if (!data || !opened || !data->GameData->CurrentPlayer->isTutorialModeDone) return;
    for (size_t i = 0; i < openedCategories.size(); ++i) SetActive(opened->TileAt(i), true);
}

// Undoes the locks and hidden images of ShowTutorialCategoryStep and removes the cursor. The fade
// panel is not touched here.
void GameControllerStartScene::EnableInactiveButtons() {
    SetObjectActive(CursorCntrl.get(), false);
    SetInteractable(SettingsButton.get(), true);
    SetInteractable(PlusButton.get(), true);
    SetShown(EmptyWhiteLineElement.get(), true);
    SetShown(Arrow.get(), true);
    SetShown(OpenCategoryListImage.get(), true);
    if (CategoryList* locked = CloseCategoryList.get()) locked->SetCategoryTemplateInteractable(true);
}

// ---- tiles, the details panel and play ---------------------------------------------------

void GameControllerStartScene::GetBoolFromClickCategory() {
    if (CategoryList* opened = OpenCategoryList.get()) opened->InteractableButtonOff(openedCategories);
}

void GameControllerStartScene::SwapToBackButton() {
    SetObjectActive(SettingsButton.get(), false);
    SetObjectActive(BackButtonLb.get(), true);
}

// For an opened category there are three outcomes. With the panel closed, tapping A opens it on A;
// tapping B then slides A out and brings B in; tapping B once more closes the panel.
void GameControllerStartScene::ClickOnCategory(const std::shared_ptr<Category>& currentCategory) {
    if (!currentCategory) return;
    if (currentCategory->CategoryState != StateOfCategories::OPENED) {
        if (DialogWindow* dialog = OfferDialog()) {
            // The dialog gets its category before it slides in, since the offer is about that
            // category.
            dialog->CurrentCategory(currentCategory);
            dialog->ShowAnimForDialog();
        }
        // A tap on the fade goes to HideDialogWindowCategory, which clears the dialog's category
        // as well as sliding it out.
        OpenFade(&GameControllerStartScene::HideDialogWindowCategory, kFadeForDialogs);
        return;
    }
    ProgressCategoryCntrl* panel = DetailsPanel();
    if (!panel) return;
    // Null means the panel is closed or closing; ShowCategoryDetails sets this value and the
    // closing paths clear it.
    const std::shared_ptr<Category> shown = panel->CurrentCategory();
    if (!shown) {
        ShowCategoryDetails(currentCategory);
        SwapToBackButton();
    } else if (shown != currentCategory) {
        // The new category is filled in when the old one has slid out, so the contents do not
        // change in view. The slide may outlive the controller, hence the Ref that is tested on
        // arrival; the captured shared_ptr keeps the category alive until then.
        panel->HideWithAnim([self = engine::Ref<GameControllerStartScene>(this), currentCategory] {
            if (GameControllerStartScene* controller = self.get()) controller->ShowCategoryDetails(currentCategory);
        });
        SwapToBackButton();
    } else {
        SetObjectActive(BackButtonLb.get(), false);
        SetObjectActive(SettingsButton.get(), true);
        // Cleared before the slide starts, so a tap during the slide finds a closed panel and
        // opens it again.
        panel->CurrentCategory(nullptr);
        SetActive(PanelCloseCategoryInner.get(), true);
        SetActive(YourPackages.get(), true);
        panel->HideWithAnim();
    }
}

// Leaves the settings and back buttons alone; ClickOnCategory swaps them itself through
// SwapToBackButton.
void GameControllerStartScene::ShowCategoryDetails(const std::shared_ptr<Category>& category) {
    ProgressCategoryCntrl* panel = DetailsPanel();
    if (!panel) return;
    panel->CurrentCategory(category);
    SetActive(PanelCloseCategoryInner.get(), false);
    SetActive(YourPackages.get(), false);
    panel->ShowWithAnim();
}

// Does the same as tapping the shown category's tile again, and also resets the back button.
void GameControllerStartScene::HideCategoryDetails() {
    if (ProgressCategoryCntrl* panel = DetailsPanel()) {
        panel->CurrentCategory(nullptr);
        SetActive(PanelCloseCategoryInner.get(), true);
        SetActive(YourPackages.get(), true);
        panel->HideWithAnim();
    }
    if (engine::Button* back = BackButtonLb.get()) {
        back->gameObject()->SetActive(false);
        // Brings the button back to full size for its next appearance, whatever scale it had when
        // it was hidden.
        back->transform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    SetObjectActive(SettingsButton.get(), true);
}

// A second press while the level is loading is dropped, and so is a category without a key,
// because front() is dereferenced below.
void GameControllerStartScene::ClickOnPlayCategory(const std::shared_ptr<Category>& choosenCategory) {
    if (_leaving || !HasKeyName(choosenCategory)) return;
    // Stored before the load is asked for, so that the key is in place when the level scene
    // starts.
    engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY,
                                   engine::Utf16To8(choosenCategory->TranslatableFields.front()->Name));
    engine::Engine* running = engine::Engine::Current();
    // A negative index means the scene is not in the build. _leaving is still false on this path,
    // so play can be pressed again.
    if (!running || running->BuildIndexOf(kLevelScene) < 0) {
        engine::Log::Info(std::string("\"") + kLevelScene +
                          "\" is not part of this build; staying in the category selection");
        return;
    }
    _leaving = true;
    engine::SceneManager::LoadScene(kLevelScene);
}

// Both lists are checked before either is changed; otherwise a category could leave the locked
// list without arriving in the opened one. The first call returns the remaining locked categories,
// which replace closedCategories.
void GameControllerStartScene::ToPassThroughGCStartScene(const std::shared_ptr<Category>& CurrentCategory) {
    CategoryList* locked = CloseCategoryList.get();
    CategoryList* opened = OpenCategoryList.get();
    if (!locked || !opened || !CurrentCategory) return;
    closedCategories = locked->DestroyFromClosedCategory(closedCategories, CurrentCategory);
    opened->UpdateCategoryAfterBuy(CurrentCategory);
}

// Called by closing methods of pop-ups that can lie over the offer dialog. It switches off the
// objects of both slot groups and skips empty slots.
void GameControllerStartScene::DisableDuplicateText() {
    const DialogWindow* dialog = OfferDialog();
    if (!dialog) return;
    for (const auto* slots : {&dialog->DialogTitle, &dialog->Textinput})
        for (const auto& text : *slots) SetObjectActive(text.get(), false);
}

// ---- pop-ups -----------------------------------------------------------------------------

void GameControllerStartScene::ShowSettingsMain() {
    PopupHost::ShowPopup(SettingsPanelForCategoriesScreen.get());
    OpenFade(&GameControllerStartScene::HideSettingsInCategoryList);
}

void GameControllerStartScene::HideSettingsInCategoryList() {
    // The fade goes when the slide has ended, not at once, because its hiding is passed along as
    // the slide's completion.
    PopupHost::HidePopup(SettingsPanelForCategoriesScreen.get(), HideFadeLater());
}

void GameControllerStartScene::HideSetting() { HideSettingsInCategoryList(); }

void GameControllerStartScene::ShowRateMePopup() {
    // Hidden without a completion on purpose: the fade has to stay up for the rate-me pop-up and
    // is bound to it below.
    PopupHost::HidePopup(SettingsPanelForCategoriesScreen.get());
    PopupHost::ShowPopup(PopupForRateMe.get());
    OpenFade(&GameControllerStartScene::HideRateMePopup);
}

void GameControllerStartScene::HideRateMePopup() {
    PopupHost::HidePopup(PopupForRateMe.get(), HideFadeLater());
}

void GameControllerStartScene::GoToPlayMarket() {
    // Uses the value from the latest Update, so it can lag behind the network by a frame.
    if (isConnected) {
        engine::Application::OpenURL(BuildSettings::kStorePageUrl);
        HideRateMePopup();
        return;
    }
    PopupHost::ShowPopup(PopupForInternetConnection.get());
    // The fade is already up for the rate-me pop-up, so just its tap changes hands; the rate-me
    // pop-up then closes without hiding it.
    RebindFade(&GameControllerStartScene::HideWarnigInternetConnection);
    PopupHost::HidePopup(PopupForRateMe.get());
}

void GameControllerStartScene::ShowBankMain() {
    // The bank can be opened from the not-enough-coins alert, which has to make way. The activity
    // test avoids sending Hide to an alert that is not showing.
    if (DialogCntrl* alert = AlertNotEnough.get())
        if (alert->gameObject()->activeInHierarchy()) alert->Hide();
    PopupHost::ShowPopup(BankCategoryScreen.get());
    OpenFade(&GameControllerStartScene::HideBankMain, kFadeForBank);
}

void GameControllerStartScene::HideBankMain() {
    PopupHost::HidePopup(BankCategoryScreen.get(), HideFadeLater());
    DisableDuplicateText();
    // Undoes the move to 8 made by ShowBankMain, so an offer dialog opened later finds the fade in
    // its usual place.
    MoveFade(kFadeForDialogs);
}

void GameControllerStartScene::ShowAlertNotEnoughMoney() {
    PopupHost::ShowPopup(AlertNotEnough.get());
    OpenFade(&GameControllerStartScene::HideAlertNotEnoughMoney);
}

void GameControllerStartScene::HideAlertNotEnoughMoney() {
    PopupHost::HidePopup(AlertNotEnough.get(), HideFadeLater());
    DisableDuplicateText();
}

void GameControllerStartScene::ShowWarnigInternetConnection() {
    // No completion is passed, so the fade stays up and is handed to the no-connection pop-up.
    PopupHost::HidePopup(BankCategoryScreen.get());
    PopupHost::ShowPopup(PopupForInternetConnection.get());
    RebindFade(&GameControllerStartScene::HideWarnigInternetConnection);
}

void GameControllerStartScene::HideWarnigInternetConnection() {
    // This pop-up can follow the bank, which had moved the fade to 8, so the place is restored
    // here as well.
    MoveFade(kFadeForDialogs);
    DisableDuplicateText();
    PopupHost::HidePopup(PopupForInternetConnection.get(), HideFadeLater());
    // Covers the way in from GoToPlayMarket, where the rate-me pop-up was the one before.
    PopupHost::HidePopup(PopupForRateMe.get());
}

void GameControllerStartScene::ShowPopupLoadPack() {
    PopupHost::ShowPopup(PopupForLoadPack.get());
    // The dialog slides out without a completion, so the fade remains for the load pop-up and is
    // rebound to HidePopupLoadPack.
    if (DialogWindow* dialog = OfferDialog()) dialog->HideAnimForPopup();
    RebindFade(&GameControllerStartScene::HidePopupLoadPack);
}

void GameControllerStartScene::HidePopupLoadPack() {
    // The offer is over: a tap on the confirmation as it slides away must not pay for it.
    if (DialogWindow* dialog = OfferDialog()) dialog->CurrentCategory(nullptr);
    DisableDuplicateText();
    PopupHost::HidePopup(PopupForLoadPack.get(), HideFadeLater());
}

void GameControllerStartScene::HideDialogWindowCategory() {
    DialogWindow* dialog = OfferDialog();
    // With a dialog, the fade is hidden at the end of its slide. Without one there is no slide to
    // wait for, so it is hidden directly and does not stay over the scene.
    auto hideFade = HideFadeLater();
    if (dialog) {
        dialog->CurrentCategory(nullptr);
        dialog->HideAnimForPopup(std::move(hideFade));
    } else if (hideFade) {
        hideFade();
    }
    DisableDuplicateText();
}

void GameControllerStartScene::HideDialogNotMoney() {
    // Here the fade is hidden at once and not at the end of the dialog's slide.
    if (PopupHost* fade = Fade()) fade->HideFade();
    if (DialogWindow* dialog = OfferDialog()) dialog->HideAnimForPopup();
}
