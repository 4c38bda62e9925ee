/*
 * Reads the save status every frame and turns it into the panel's visibility and message; Close
 * dismisses the present cause and refreshes at once.
 */
#include "game/shell/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "game/localization/TextLocalization.h"

void SaveNotice::Close() {
    SaveStatus::Dismiss(SaveStatus::Current());
    Refresh();
}

void SaveNotice::Refresh() {
    const SaveStatus::Cause cause = SaveStatus::Current();
    if (cause == SaveStatus::Cause::None) SaveStatus::Recovered();
    const bool visible = cause != SaveStatus::Cause::None && !SaveStatus::IsDismissed(cause);
    if (engine::GameObject* panel = Panel.get(); panel && panel->activeSelf() != visible) panel->SetActive(visible);
    // After activating: a caption that is awake shows its new text at once.
    if (visible && cause != _shown && Message) {
        Message->Key(SaveStatus::MessageKey(cause));
        // Remembered so that the key is set once for a new cause and not again each frame.
        _shown = cause;
    }
}
