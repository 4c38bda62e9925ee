/*
 * Assembles the details card of one category from fixed pieces and hands back pointers to the ones
 * that change later, such as the title, the picture, the number and the bar's fill. It puts in no
 * category data: the picture has no sprite and the bar stands at zero until the owner of the card
 * sets them. Children are placed from the card's centre.
 */
#include "game/shell/ui/CategoryDetails.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Vec2;

// These places suit the default card of 1016 by 840: the picture spans y from -138 to 282, the bar
// from -218 to -174 and the button from -400 to -260. Of the contents only the title follows
// options.size, so another card size needs these checked too.
constexpr float kPictureSide = 420.f;
constexpr Vec2 kPictureAt{-248.f, 72.f};
constexpr float kColumnX = 238.f;
constexpr Vec2 kBarSize{900.f, 44.f};
constexpr float kBarY = -196.f;
constexpr Vec2 kStartSize{640.f, 140.f};
constexpr float kStartY = -330.f;

} // namespace

CategoryDetailsParts BuildCategoryDetails(engine::Transform* parent, const char* name,
                                          const CategoryDetailsOptions& options) {
    CategoryDetailsParts parts;
    parts.root = ui::Node(name, parent, options.size, options.at);
    ui::AddPanel(parts.root, theme::kSurface, theme::kRadius * 1.5f, true);
    engine::Transform* card = parts.root->transform();
    const float top = options.size.y / 2.f;

    parts.title =
        ui::AddCaption(card, "TitleCategory", u"", 72.f, theme::kInk, {options.size.x - 96.f, 96.f}, {0.f, top - 70.f});
    parts.title->SetBold(true);
    parts.title->SetWrap(false);
    // Keyed by the panel when it slides in; the marker shown until then must not turn it red for good.
    parts.title->gameObject()->AddComponent<TextLocalization>()->UseDefaultLanguage = true;

    engine::GameObject* picture = ui::Node("FullImageCategory", card, {kPictureSide, kPictureSide}, kPictureAt);
    parts.picture = picture->AddComponent<engine::Image>();
    parts.picture->SetRaycastTarget(false);
    parts.picture->SetPreserveAspect(true);
    parts.picture->SetCornerRadius(theme::kRadius);

    ui::AddCaption(card, "CompletedLabel", u"progress", theme::kBodyFont, theme::kSoftInk, {420.f, 64.f},
                   {kColumnX, 170.f});
    // The number's box ends at x 338, just where the percent sign's box begins. With the number
    // aligned right and the sign aligned left, "7" and "100" both end against the sign.
    parts.number = ui::AddCaption(card, "CompletionNumber", u"", 150.f, theme::kAccent, {300.f, 170.f},
                                  {kColumnX - 50.f, 40.f});
    parts.number->SetBold(true);
    parts.number->SetWrap(false);
    parts.number->SetAlignment(engine::TextAnchor::MiddleRight);
    engine::Text* percent =
        ui::AddCaption(card, "PercentSign", u"", 90.f, theme::kAccent, {100.f, 170.f}, {kColumnX + 150.f, 28.f});
    percent->SetText(u"%");
    percent->SetBold(true);
    percent->SetAlignment(engine::TextAnchor::MiddleLeft);

    parts.bar = ui::Node("ProgressBar", card, kBarSize, {0.f, kBarY});
    ui::AddPanel(parts.bar, theme::kSecondary, kBarSize.y / 2.f, false)->SetRaycastTarget(false);
    // The fill is as large as the track and is uncovered by its fill amount, not resized: 0.37
    // shows 333 of the 900 units.
    engine::GameObject* fill = ui::Node("Fill", parts.bar->transform(), kBarSize);
    parts.barFill = ui::AddPanel(fill, theme::kAccent, kBarSize.y / 2.f, false);
    parts.barFill->SetRaycastTarget(false);
    parts.barFill->SetType(engine::Image::Type::Filled);
    parts.barFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    parts.barFill->SetFillAmount(0.f);

    parts.start = ui::AddPrimaryButton(card, "StartButton", kStartSize, {0.f, kStartY}, u"play");
    AddButtonSound(parts.start->gameObject());
    return parts;
}
