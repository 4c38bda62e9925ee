/*
 * Builds a pop-up card at its hidden position and, separately, the scene's fade layer with its
 * PopupHost. The card stays active off screen, and its DialogCntrl is given the height to move to;
 * the fade layer starts inactive instead.
 */
#include "game/shell/ui/PopupPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/PopupHost.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

constexpr engine::Vec2 kPrimarySize{720.f, 140.f};
constexpr engine::Vec2 kSecondarySize{720.f, 120.f};

} // namespace

PopupPanelParts BuildPopupPanel(engine::Transform* parent, const std::string& name, const PopupPanelOptions& options) {
    PopupPanelParts parts;
    const engine::Vec2 size = options.size;
    parts.root = ui::Node(name, parent, size, {0.f, options.hiddenY});
    ui::AddPanel(parts.root, theme::kSurface, theme::kRadius * 1.5f, true);
    parts.dialog = parts.root->AddComponent<DialogCntrl>();
    parts.dialog->TargetPositionY = options.shownY;
    engine::Transform* panel = parts.root->transform();

    // The title and message hang from the top edge, while the buttons use their own offsets from
    // the centre. At the default height of 780 the message box spans 220 to 0 and the primary
    // button starts at -80, so a shorter card needs new button offsets.
    const float top = size.y / 2.f;
    parts.title = ui::AddCaption(panel, "Title", options.title, theme::kTitleFont, theme::kInk, {size.x - 96.f, 96.f},
                                 {0.f, top - 100.f});
    parts.title->SetBold(true);
    parts.title->SetWrap(false);
    parts.message = ui::AddCaption(panel, "Message", options.message, theme::kBodyFont, theme::kSoftInk,
                                   {size.x - 112.f, 220.f}, {0.f, top - 280.f});
    // An empty key means no button, and the pointer in the parts stays null; callers must check it
    // before binding.
    if (!options.primary.empty()) {
        parts.primary =
            ui::AddPrimaryButton(panel, "PrimaryButton", kPrimarySize, {0.f, options.primaryY}, options.primary);
        AddButtonSound(parts.primary->gameObject());
    }
    if (!options.secondary.empty()) {
        parts.secondary = ui::AddSecondaryButton(panel, "SecondaryButton", kSecondarySize, {0.f, options.secondaryY},
                                                 options.secondary);
        AddButtonSound(parts.secondary->gameObject());
    }
    return parts;
}

PopupHost* BuildFadePanel(engine::Transform* parent, const std::string& name) {
    // Larger than the canvas, so the image covers the edges and takes taps meant for what lies
    // beneath.
    engine::GameObject* fade = ui::Node(name, parent, {1600.f, 2600.f});
    fade->AddComponent<engine::Image>()->SetColor(theme::kFade);
    fade->AddComponent<engine::Button>();
    auto* host = fade->AddComponent<PopupHost>();
    fade->SetActive(false);
    return host;
}
