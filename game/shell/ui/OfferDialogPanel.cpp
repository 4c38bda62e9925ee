/*
 * Lays out the offer card from top to bottom: picture, title slots, message, buy button and close
 * button. The title and caption slots are stacked on one spot each and start inactive, so the code
 * that opens the dialog has to fill the picture and switch on the slots it needs. Nothing is bound
 * to the buttons here beyond their sounds; they are handed back in the parts for the caller to
 * wire.
 */
#include "game/shell/ui/OfferDialogPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Vec2;

constexpr float kPictureSide = 340.f;
constexpr float kPictureTop = 30.f;
constexpr float kTitleY = 30.f;
constexpr float kMessageY = -60.f;
constexpr Vec2 kBuySize{720.f, 140.f};
constexpr float kBuyY = -190.f;
constexpr Vec2 kCloseSize{720.f, 120.f};
constexpr float kCloseY = -345.f;
constexpr float kCoinSide = 72.f;
constexpr float kCoinX = -290.f;
constexpr Vec2 kCaptionSize{520.f, 110.f};
// Right of the coin icon, clear of it.
constexpr Vec2 kCaptionAt{36.f, 0.f};

// A hidden slot: keyed only when its category is offered, so it never shows the empty-key marker
// (nor turns red for it).
engine::Text* Slot(engine::Transform* parent, const std::string& name, float font, engine::Color colour, Vec2 size,
                   Vec2 at) {
    // The key is left empty and the TextLocalization is added by hand, so the slot has a component
    // ready to take its key later.
    engine::Text* text = ui::AddCaption(parent, name, u"", font, colour, size, at);
    text->SetBold(true);
    text->SetWrap(false);
    text->gameObject()->AddComponent<TextLocalization>()->UseDefaultLanguage = true;
    text->gameObject()->SetActive(false);
    return text;
}

} // namespace

OfferDialogParts BuildOfferDialog(engine::Transform* parent, const char* name, const OfferDialogOptions& options) {
    OfferDialogParts parts;
    parts.root = ui::Node(name, parent, options.size, options.at);
    ui::AddPanel(parts.root, theme::kSurface, theme::kRadius * 1.5f, true);
    engine::Transform* card = parts.root->transform();
    // Only the picture is placed from the top edge; the rest uses fixed offsets from the card's
    // centre. At the default height of 900 the picture is centred at 450 - 30 - 170 = 250 and ends
    // at 80, just above the title box, which reaches up to 30 + 48 = 78. Another height moves the
    // picture alone, so the other offsets must be checked with it.
    const float top = options.size.y / 2.f;

    engine::GameObject* picture = ui::Node("DialogFullImg", card, {kPictureSide, kPictureSide},
                                           {0.f, top - kPictureTop - kPictureSide / 2.f});
    parts.picture = picture->AddComponent<engine::Image>();
    parts.picture->SetRaycastTarget(false);
    parts.picture->SetPreserveAspect(true);
    parts.picture->SetCornerRadius(theme::kRadius);

    for (size_t i = 0; i < OfferDialogParts::kSlots; ++i)
        parts.titles[i] = Slot(card, "DialogTitle" + std::to_string(i), theme::kTitleFont, theme::kInk,
                               {options.size.x - 96.f, 96.f}, {0.f, kTitleY});
    ui::AddCaption(card, "Message", u"offer_message", theme::kBodyFont, theme::kSoftInk, {options.size.x - 112.f, 90.f},
                   {0.f, kMessageY});

    // The button's own label has no key, because the caption slots added below carry its text.
    parts.buy = ui::AddPrimaryButton(card, "BuyButton", kBuySize, {0.f, kBuyY}, u"");
    AddButtonSound(parts.buy->gameObject());
    engine::Transform* buy = parts.buy->transform();
    // The coin spans -326 to -254 and a caption box starts at 36 - 260 = -224, which leaves 30
    // units between them.
    parts.coinIcon = ui::AddIcon(buy, shapes::Icon::Coin, kCoinSide, {kCoinX, 0.f}, engine::Color::White())->gameObject();
    parts.coinIcon->SetName("IconCoinOnButton");
    for (size_t i = 0; i < OfferDialogParts::kSlots; ++i)
        parts.captions[i] =
            Slot(buy, "Textinput" + std::to_string(i), theme::kBodyFont, engine::Color::White(), kCaptionSize, kCaptionAt);

    parts.close = ui::AddSecondaryButton(card, "CloseButton", kCloseSize, {0.f, kCloseY}, u"close");
    AddButtonSound(parts.close->gameObject());
    return parts;
}
