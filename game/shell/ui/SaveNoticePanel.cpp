/*
 * Builds the save notice: a root that carries the SaveNotice component and a dark panel under it
 * with title, message and close button. Only the panel is switched off at the end; the root stays
 * active, so the component can show the panel when needed.
 */
#include "game/shell/ui/SaveNoticePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/Widgets.h"

namespace {
constexpr engine::Vec2 kSize{1016.f, 300.f};
// Clear of the notch margin and a top bar of 140 units.
constexpr float kCentreY = 960.f - 80.f - 140.f - 24.f - kSize.y / 2.f;
} // namespace

SaveNotice* BuildSaveNotice(engine::Transform* canvas) {
    engine::GameObject* root = ui::Node("SaveNotice", canvas, kSize, {0.f, kCentreY});
    auto* notice = root->AddComponent<SaveNotice>();
    engine::GameObject* panel = ui::Node("Panel", root->transform(), kSize);
    ui::AddPanel(panel, theme::kInk);
    engine::Transform* card = panel->transform();

    // The 200 units hold the 160-unit close button and a gap of 40 between it and the text.
    const float textWidth = kSize.x - 2.f * theme::kMargin - 200.f;
    // Centres the box so that its left edge lies exactly one margin in from the card's left edge.
    const float textX = -kSize.x / 2.f + theme::kMargin + textWidth / 2.f;
    engine::Text* title = ui::AddCaption(card, "Title", u"save_notice_title", theme::kBodyFont, engine::Color::White(),
                                         {textWidth, 60.f}, {textX, 100.f});
    title->SetBold(true);
    title->SetWrap(false);
    title->SetAlignment(engine::TextAnchor::MiddleLeft);
    // SaveNotice sets the message of the cause before it shows the panel.
    engine::Text* message = ui::AddCaption(card, "Message", SaveStatus::MessageKey(SaveStatus::Cause::Failed), 40.f,
                                           engine::Color::White(), {textWidth, 190.f}, {textX, -28.f});
    message->SetAlignment(engine::TextAnchor::UpperLeft);
    // Relies on the caption having received its TextLocalization from the key above; the notice
    // changes the message through it.
    notice->Message = message->gameObject()->GetComponent<TextLocalization>();

    engine::Button* close = ui::AddSecondaryButton(card, "CloseButton", {160.f, 120.f},
                                                   {kSize.x / 2.f - theme::kMargin - 80.f, 0.f}, u"ok");
    AddButtonSound(close->gameObject());
    ui::Bind(close, notice, &SaveNotice::Close);

    // The notice gets the child panel, not its own object, so hiding the panel leaves the
    // component running.
    notice->Panel = panel;
    panel->SetActive(false);
    return notice;
}
