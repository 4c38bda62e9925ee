/*
 * Builds the level screen's bottom row of buttons, each an icon over a localized caption. The hint
 * and video buttons are optional, the skip button is always made. The bar's width also counts a
 * free place at its right end for the answer row's delete button, and BottomBarDeletePlace tells
 * the scene where that is. Taps are bound by the caller; only the sound is added here.
 */
#include "game/shell/ui/BottomBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Color;

constexpr engine::Vec2 kBarButton{268.f, 150.f};
constexpr float kBarGap = 22.f;

// An icon over a caption.
engine::Button* BarButton(engine::Transform* bar, const char* name, shapes::Icon icon, const std::u16string& key,
                          Color colour, Color ink) {
    // The button's own caption stays empty because the text below is looked up by key. The icon
    // covers y from 6 to 62 and the caption from -68 to -4, so they do not touch.
    engine::Button* button = ui::AddButton(bar, name, kBarButton, {}, colour, u"", ink);
    ui::AddIcon(button->transform(), icon, 56.f, {0.f, 34.f}, ink);
    engine::Text* caption =
        ui::AddCaption(button->transform(), "Label", key, 40.f, ink, {kBarButton.x - 24.f, 64.f}, {0.f, -36.f});
    caption->SetBold(true);
    // Long translations shrink from 40 to no less than 26 to fit the 244 units of width.
    caption->SetBestFit(true, 26.f);
    AddButtonSound(button->gameObject());
    return button;
}

} // namespace

BottomBarParts BuildBottomBar(engine::Transform* parent, const BottomBarOptions& options) {
    BottomBarParts parts;
    // Three buttons and the delete button's place, left to right.
    const float width = 3.f * kBarButton.x + kDeleteButtonWidth + 3.f * kBarGap;
    parts.root = ui::Node("BottomBar", parent, {width, kBarButton.y}, {0.f, options.y});
    auto* row = parts.root->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(kBarGap);
    // Aligned left so that the free place stays at the right end. When hint and video are left
    // out, skip moves to the left edge.
    row->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    engine::Transform* bar = parts.root->transform();

    if (options.hint)
        parts.hint = BarButton(bar, "HintButton", shapes::Icon::Hint, u"hint", theme::kAccent, Color::White());
    if (options.rewarded)
        parts.rewarded = BarButton(bar, "RewardedButton", shapes::Icon::Video, u"free_hint_for_video", theme::kSurface,
                                   theme::kAccent);
    parts.skip = BarButton(bar, "SkipButton", shapes::Icon::Skip, options.skipKey, theme::kSurface, theme::kAccent);
    // Relies on the child name "Label" given in BarButton; the two must change together.
    parts.skipText = parts.skip->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    return parts;
}

engine::Vec2 BottomBarDeletePlace(const BottomBarOptions& options) {
    // Must stay the same sum as in BuildBottomBar. The delete width cancels out: x is (3 * 268 + 3
    // * 22) / 2 = 435.
    const float width = 3.f * kBarButton.x + kDeleteButtonWidth + 3.f * kBarGap;
    return {width / 2.f - kDeleteButtonWidth / 2.f, options.y};
}
