/*
 * Shows, hides and rebinds the dimming panel, and counts the bindings so that a late hide can tell
 * whether the panel is still its own.
 */
#include "game/categories/FadePanelBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

void FadePanelBinding::Show(engine::GameObject* fadePanel, std::optional<int> siblingIndex) {
    if (!fadePanel) return;
    if (siblingIndex) fadePanel->transform()->SetSiblingIndex(*siblingIndex);
    fadePanel->SetActive(true);
}

void FadePanelBinding::Bind(engine::GameObject* fadePanel, std::function<void()> close) {
    // Counted even when there is no panel or button, so earlier HideLater actions lapse in any
    // case.
    ++*_owner;
    engine::Button* button = fadePanel ? fadePanel->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (close) button->onClick.AddListener(std::move(close));
}

void FadePanelBinding::Open(engine::GameObject* fadePanel, std::optional<int> siblingIndex,
                            std::function<void()> close) {
    Show(fadePanel, siblingIndex);
    Bind(fadePanel, std::move(close));
}

void FadePanelBinding::Hide(engine::GameObject* fadePanel) {
    if (fadePanel) fadePanel->SetActive(false);
}

std::function<void()> FadePanelBinding::HideLater(engine::GameObject* fadePanel) {
    // Keeps the count of this moment: made at 3, the action hides the panel while the count is 3,
    // and does nothing once another Bind has made it 4.
    return [panel = engine::Ref<engine::GameObject>(fadePanel), counter = std::weak_ptr<uint64_t>(_owner),
            owner = *_owner] {
        const auto current = counter.lock();
        engine::GameObject* live = panel.get();
        if (current && live && *current == owner) live->SetActive(false);
    };
}
