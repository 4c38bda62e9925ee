#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}
class DialogCntrl;
class PopupHost;

// A pop-up card: a white panel with a title, a message and up to two buttons, resting below the
// screen and sliding up to its place with DialogCntrl.
//   <name>              the card (DialogCntrl)
//     Title, Message    captions localised by key
//     PrimaryButton     the accent button (when a key is given)
//     SecondaryButton   the quieter one below it (when a key is given)
struct PopupPanelOptions {
    std::u16string title;
    std::u16string message;
    std::u16string primary;
    std::u16string secondary;
    engine::Vec2 size{920.f, 780.f};
    float hiddenY = -2400.f;
    float shownY = 0.f;
    // The buttons' local y on the card.
    float primaryY = -150.f;
    float secondaryY = -300.f;
};

struct PopupPanelParts {
    engine::GameObject* root = nullptr;
    DialogCntrl* dialog = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::Button* primary = nullptr;
    engine::Button* secondary = nullptr;
};

PopupPanelParts BuildPopupPanel(engine::Transform* parent, const std::string& name, const PopupPanelOptions& options);

// The scene's fade panel "FadePanel" (or `name`): a dimming layer a little larger than the canvas,
// hidden, with the button and the PopupHost that the scene's pop-ups open and close through.
PopupHost* BuildFadePanel(engine::Transform* parent, const std::string& name = "FadePanel");
