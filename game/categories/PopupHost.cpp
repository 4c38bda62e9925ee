/*
 * Lends one dimming panel to several pop-ups in turn. The _owner count goes up with each rebinding
 * and each hide, which lets a delayed hide see whether the panel has changed hands. HideFadeLater
 * takes the count at the moment it is called, so call it after the Open or Rebind it belongs to.
 */
#include "game/categories/PopupHost.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/categories/DialogCntrl.h"

void PopupHost::Open(std::function<void()> close, int childPosition) {
    if (childPosition >= 0) MoveTo(childPosition);
    ShowFade();
    Rebind(std::move(close));
}

void PopupHost::Rebind(std::function<void()> close) {
    ++_owner;
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    // Old listeners go first, so a tap closes one pop-up only; an empty `close` leaves the tap
    // without an action.
    button->onClick.RemoveAllListeners();
    if (close) button->onClick.AddListener(std::move(close));
}

void PopupHost::ShowFade() { gameObject()->SetActive(true); }

void PopupHost::HideFade() {
    // A hide ends every closing slide's pending hide too.
    ++_owner;
    gameObject()->SetActive(false);
}

void PopupHost::MoveTo(int childPosition) { transform()->SetSiblingIndex(childPosition); }

std::function<void()> PopupHost::HideFadeLater() {
    const engine::Ref<PopupHost> self(this);
    const uint64_t owner = _owner;
    // Made at a count of 5, the action does nothing once another Open has raised it to 6.
    return [self, owner] {
        PopupHost* host = self.get();
        if (host && host->_owner == owner) host->HideFade();
    };
}

void PopupHost::ShowPopup(DialogCntrl* popup) {
    if (popup) popup->Show();
}

void PopupHost::HidePopup(DialogCntrl* popup, std::function<void()> whenHidden) {
    if (popup) popup->Hide(std::move(whenHidden));
    else if (whenHidden) whenHidden();
}

bool PopupHost::fadeShown() const { return gameObject()->activeSelf(); }
