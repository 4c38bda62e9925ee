/*
 * Builds the wide primary button with its tap sound and hangs a bold one-line caption over it.
 */
#include "game/shell/ui/NextLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

engine::Button* BuildNextLevelButton(engine::Transform* parent, const NextLevelButtonOptions& options) {
    engine::Button* next = ui::AddPrimaryButton(parent, "NextLevelButton", {720.f, 150.f}, {0.f, options.y}, u"next_level");
    AddButtonSound(next->gameObject());
    // A child of the button, so it shows and hides with it. Its lower edge is at 150 - 48 = 102,
    // 27 above the button's top at 75.
    engine::Text* caption = ui::AddCaption(next->transform(), "Caption", u"level_completed", theme::kTitleFont,
                                           theme::kInk, {900.f, 96.f}, {0.f, 150.f});
    caption->SetBold(true);
    caption->SetWrap(false);
    return next;
}
