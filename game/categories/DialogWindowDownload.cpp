// The dialog's side of the picture-pack download: the download runs on this object, shows itself
// on the overlay and tells the start-scene controller when a pack is complete or a picture failed.
#include "engine/core/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Text.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/PopupHost.h"
#include "game/data/DataManager.h"

// Hands the dialog's widgets and callbacks to the download's site, then runs the download as a
// coroutine of this component.
void DialogWindow::GetImageList(const std::u16string& namePictureForLevels, const std::u16string& language,
                                const std::shared_ptr<Category>& category) {
    // The callbacks below may run long after this method returns, so they share a Ref and look the
    // dialog up on each call.
    const engine::Ref<DialogWindow> self(this);
    PackDownload::Site& site = _download.site;
    site.Scrollbar = Scrollbar;
    site.LoadingText = LoadingText;
    site.InterceptorForLoadPack = InterceptorForLoadPack;
    // Reads the flag at the moment of the call, so a connection lost during the download is
    // noticed; a dialog that is gone counts as not connected.
    site.isConnected = [self] {
        const DialogWindow* dialog = self.get();
        return dialog && dialog->isConnected;
    };
    site.showFailure = [self] {
        DialogWindow* dialog = self.get();
        GameControllerStartScene* controller = dialog ? dialog->_gameControllerStartScene.get() : nullptr;
        if (!controller) return;
        // The fade panel is optional: without it, or without its PopupHost, the warning is still
        // shown.
        if (PopupHost* fade = controller->FadePanelMain ? controller->FadePanelMain->GetComponent<PopupHost>() : nullptr)
            fade->Open(PopupHost::Call(controller, &GameControllerStartScene::HideWarnigInternetConnection));
        PopupHost::ShowPopup(controller->PopupForInternetConnection.get());
    };
    site.opened = [self](const std::shared_ptr<Category>& opened) {
        DialogWindow* dialog = self.get();
        if (GameControllerStartScene* controller = dialog ? dialog->_gameControllerStartScene.get() : nullptr)
            controller->ToPassThroughGCStartScene(opened);
    };
    // Needs no dialog, so progress can be saved even when the dialog is gone.
    site.save = [] {
        if (DataManager* data = DataManager::I()) data->SaveGameState();
    };
    // The address and the site must be in place before the coroutine starts, since it works from
    // them.
    _download.URLGetImgList = URLGetImgList;
    StartCoroutine(_download.GetImageList(namePictureForLevels, language, category));
}
