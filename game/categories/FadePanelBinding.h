#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class GameObject;
}

// The scene's one dimming layer under the open pop-up, and which pop-up it belongs to. Opening a
// pop-up takes the panel over: its button then runs only that pop-up's close operation. A close
// that hides the panel once its slide ends leaves it up when another pop-up has taken it since.
class FadePanelBinding {
public:
    // Moves the panel to the sibling position when one is given and shows it.
    void Show(engine::GameObject* fadePanel, std::optional<int> siblingIndex = std::nullopt);
    // Removes every tap handler of the panel's button and adds `close` as the only one.
    void Bind(engine::GameObject* fadePanel, std::function<void()> close);
    // Show, then Bind.
    void Open(engine::GameObject* fadePanel, std::optional<int> siblingIndex, std::function<void()> close);
    void Hide(engine::GameObject* fadePanel);
    // A completion action that hides the panel unless it has been bound again in the meantime.
    std::function<void()> HideLater(engine::GameObject* fadePanel);

private:
    // Counts bindings; shared so that a late completion can still read it, or see it is gone.
    std::shared_ptr<uint64_t> _owner = std::make_shared<uint64_t>(0);
};
