#pragma once
#include "game/shell/ui/LanguageChoice.h"
#include "game/shell/ui/OfferDialogPanel.h"
#include "game/shell/ui/PackDownloadOverlay.h"
#include "game/shell/ui/PopupPanel.h"

namespace engine {
class Transform;
}
class GameControllerStartScene;
class PopupHost;
class ShowRewarded;

// The category screen's pop-ups, built over the screen in the order the fade panel's child
// positions need (see CategorySelectionScene.cpp): the fade panel, then the offer dialog, then
// the cards. Each card rests below the screen and slides up through its DialogCntrl.
//   FadePanelMain
//   CategoryPopupBlock                    the offer dialog (DialogWindow)
//   AlertNotEnough                        not enough coins: get more coins, close
//   SettingsPanelForCategoriesScreen      Switches (music, sound), the language block, rate, close
//   PopupForRateMe                        rate now (the store page), later
//   PopupForInternetConnection            OK
//   PopupForLoadPack                      download (the offer's payment), close
//   BankCategoryScreen                    watch a video for coins, close
struct HubPopupParts {
    PopupHost* fade = nullptr;
    OfferDialogParts offer;
    PopupPanelParts notEnough;
    PopupPanelParts settings;
    LanguageBlockParts language;
    PopupPanelParts rateMe;
    PopupPanelParts noConnection;
    PopupPanelParts loadPack;
    PopupPanelParts bank;
    PackDownloadOverlayParts packDownload;
};

HubPopupParts BuildHubPopups(engine::Transform* canvas);

// Gives the controller its pop-ups and the pop-ups' buttons their operations: the fade panel,
// the offer dialog with its payment, the settings with the language choice, rate-me, the coins
// pop-up with the rewarded video, and the alerts.
void WireHubPopups(const HubPopupParts& parts, GameControllerStartScene* controller, ShowRewarded* rewarded);
