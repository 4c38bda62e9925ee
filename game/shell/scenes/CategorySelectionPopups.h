#pragma once
#include "game/shell/ui/PopupPanel.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}
class DialogWindow;
class PopupHost;

// The category screen's pop-ups, built over the screen in the order the fade panel's child
// positions need (see CategorySelectionScene.h): the fade panel, then the offer dialog, then the
// cards. Each card rests below the screen and slides up through its DialogCntrl.
struct HubPopupParts {
    PopupHost* fade = nullptr;
    // The offer dialog of a locked category (DialogWindow): so far only its card, a line and a
    // close button; the offer itself comes with the offer dialog's own work.
    engine::GameObject* offer = nullptr;
    DialogWindow* offerDialog = nullptr;
    engine::Button* offerClose = nullptr;
    PopupPanelParts notEnough;
    PopupPanelParts settings;
    PopupPanelParts rateMe;
    PopupPanelParts noConnection;
    PopupPanelParts loadPack;
    PopupPanelParts bank;
};

HubPopupParts BuildHubPopups(engine::Transform* canvas);
