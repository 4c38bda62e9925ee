// The level controller's coins, hints, skipping and the pop-ups around them.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundSettings.h"
#include "game/categories/DialogCntrl.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/level/GameController.h"
#include "game/level/WordLettersCntrl.h"

namespace {

int Balance(DataManager* data) { return data ? data->GameData->CurrentPlayer->Coins : 0; }

void ShowPopup(DialogCntrl* popup) {
    if (popup) popup->Show();
}

void HidePopup(DialogCntrl* popup, std::function<void()> whenHidden = nullptr) {
    if (popup) popup->Hide(std::move(whenHidden));
    else if (whenHidden) whenHidden();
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

void GameController::OpenFadePanel(int siblingIndex, void (GameController::*close)()) {
    if (engine::GameObject* fade = FadePanel.get()) fade->transform()->SetSiblingIndex(siblingIndex);
    ShowFadePanel(close);
}

void GameController::ShowFadePanel(void (GameController::*close)()) {
    ++_fadeOwner;
    engine::GameObject* fade = FadePanel.get();
    if (!fade) return;
    fade->SetActive(true);
    if (auto* button = fade->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        const engine::Ref<GameController> self(this);
        button->onClick.AddListener([self, close] {
            if (GameController* game = self.get()) (game->*close)();
        });
    }
}

void GameController::HideFadePanel() {
    if (engine::GameObject* fade = FadePanel.get()) fade->SetActive(false);
}

std::function<void()> GameController::HideFadePanelLater() {
    const engine::Ref<GameController> self(this);
    const uint64_t owner = _fadeOwner;
    return [self, owner] {
        GameController* game = self.get();
        if (game && game->_fadeOwner == owner) game->HideFadePanel();
    };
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
    ++_fadeOwner;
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
    if (engine::GameObject* fade = FadePanel.get()) fade->transform()->SetSiblingIndex(3);
    if (_notEnoughMoneyShown) {
        _notEnoughMoneyShown = false;
        HidePopup(AlertNotEnoughMoney.get());
    }
    ShowPopup(BankPanelMain.get());
    ShowFadePanel(&GameController::HideBankGame);
}

void GameController::HideBankGame() { HidePopup(BankPanelMain.get(), HideFadePanelLater()); }
