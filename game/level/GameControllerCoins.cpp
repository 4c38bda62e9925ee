// The level controller's coins, hints, skipping and the pop-ups around them.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundSettings.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/PopupHost.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/level/GameController.h"
#include "game/level/WordLettersCntrl.h"

namespace {

int Balance(DataManager* data) { return data ? data->GameData->CurrentPlayer->Coins : 0; }

void ShowPopup(DialogCntrl* popup) { PopupHost::ShowPopup(popup); }

void HidePopup(DialogCntrl* popup, std::function<void()> whenHidden = nullptr) {
    PopupHost::HidePopup(popup, std::move(whenHidden));
}

} // namespace

// ---- coins ------------------------------------------------------------------------------

bool GameController::ChangeMoneyAmount(MONEY_OPERATION operation, int amount) {
    DataManager* data = Data();
    bool done = false;
    if (data && operation == MONEY_OPERATION::REDUCE_MONEY) {
        done = data->BuyForCoins(amount);
    } else if (data && operation == MONEY_OPERATION::INCREASE_MONEY) {
        data->AddPrize(amount);
        done = true;
    }
    UpdatePlayerCoins();
    return done;
}

bool GameController::BigClickOnImage() {
    DataManager* data = Data();
    if (!data || !data->BuyForCoins(ConstantsManager::PRICE_BIG_CLICK)) return false;
    UpdatePlayerCoins();
    return true;
}

// ---- the fade panel ---------------------------------------------------------------------

PopupHost* GameController::Popups() const {
    engine::GameObject* fade = FadePanel.get();
    return fade ? fade->GetComponent<PopupHost>() : nullptr;
}

void GameController::OpenFadePanel(int siblingIndex, void (GameController::*close)()) {
    if (PopupHost* popups = Popups()) popups->Open(PopupHost::Call(this, close), siblingIndex);
}

void GameController::ShowFadePanel(void (GameController::*close)()) {
    if (PopupHost* popups = Popups()) popups->Open(PopupHost::Call(this, close));
}

void GameController::HideFadePanel() {
    if (PopupHost* popups = Popups()) popups->HideFade();
}

std::function<void()> GameController::HideFadePanelLater() {
    PopupHost* popups = Popups();
    if (!popups) return [] {};
    return popups->HideFadeLater();
}

// ---- hints ------------------------------------------------------------------------------

void GameController::ShowAlertUseAHit() {
    ShowPopup(AlertUseAHint.get());
    if (engine::Button* buy = HintButtonForPopup.get()) buy->SetInteractable(true);
    OpenFadePanel(3, &GameController::HideAlertUseAHit);
}

void GameController::HideAlertUseAHit() { HidePopup(AlertUseAHint.get(), HideFadePanelLater()); }

void GameController::ClickOnHint() {
    ::WordLettersCntrl* row = WordLettersCntrl.get();
    // Nothing left to reveal (or nothing to play): no charge, the pop-up just closes.
    if (!_playable || _levelWon || !row || !NextHintTarget(row->GetLockedLetters())) {
        HideAlertUseAHit();
        return;
    }
    if (Balance(Data()) < ConstantsManager::PRICE_HINT) {
        HidePopup(AlertUseAHint.get());
        isOperationValid = false;
        ShowPopup(AlertNotEnoughMoney.get());
        _notEnoughMoneyShown = true;
        OpenFadePanel(1, &GameController::HideAlertNotEnoughMoney);
        return;
    }
    SoundSettings::PlayAudioTwo(u"hint");
    isOperationValid = ChangeMoneyAmount(MONEY_OPERATION::REDUCE_MONEY, ConstantsManager::PRICE_HINT);
    HideAlertUseAHit();
    if (isOperationValid) ShowHintIsValidOperation();
}

// ---- skipping ---------------------------------------------------------------------------

void GameController::ShowConformSkipLevel() {
    ShowPopup(SkipLevelPanel.get());
    OpenFadePanel(1, &GameController::HideConformSkipLevel);
}

void GameController::HideConformSkipLevel() { HidePopup(SkipLevelPanel.get(), HideFadePanelLater()); }

void GameController::ClickOnSkipLevel() {
    if (!_playable || _levelWon) {
        HideConformSkipLevel();
        return;
    }
    if (Balance(Data()) < ConstantsManager::PRICE_SKIP_LEVEL) {
        HidePopup(SkipLevelPanel.get());
        OpenFadePanel(1, &GameController::AlertNotEnoughMoneyHide);
        ShowPopup(AlertNotEnoughMoney.get());
        _notEnoughMoneyShown = true;
        return;
    }
    skipLevel = true;
    ChangeMoneyAmount(MONEY_OPERATION::REDUCE_MONEY, ConstantsManager::PRICE_SKIP_LEVEL);
    HidePopup(SkipLevelPanel.get());
    if (engine::Button* confirm = skipLevelTrue.get()) confirm->SetInteractable(false);
    HideFadePanel();
    if (engine::Image* cover = HideImage.get()) cover->SetEnabled(false);
    FillAnswer();
}

// ---- the other pop-ups ------------------------------------------------------------------

void GameController::AlertNotEnoughMoneyHide() {
    _notEnoughMoneyShown = false;
    HidePopup(AlertNotEnoughMoney.get(), HideFadePanelLater());
}

void GameController::HideAlertNotEnoughMoney() {
    _notEnoughMoneyShown = false;
    HidePopup(AlertNotEnoughMoney.get(), HideFadePanelLater());
}

void GameController::ShowWarnigInternetConnectionSceneTwo() {
    HidePopup(BankPanelMain.get());
    ShowFadePanel(&GameController::HideWarnigInternetConnection);
    ShowPopup(PopupForInternetConnectionSceneTwo.get());
}

void GameController::HideWarnigInternetConnection() {
    auto hideLater = HideFadePanelLater();
    HidePopup(PopupForInternetConnectionSceneTwo.get(), hideLater);
    hideLater();
}

void GameController::ShowBankGameMain() {
    if (PopupHost* popups = Popups()) popups->MoveTo(3);
    if (_notEnoughMoneyShown) {
        _notEnoughMoneyShown = false;
        HidePopup(AlertNotEnoughMoney.get());
    }
    ShowPopup(BankPanelMain.get());
    ShowFadePanel(&GameController::HideBankGame);
}

void GameController::HideBankGame() { HidePopup(BankPanelMain.get(), HideFadePanelLater()); }
