/*
 * Builds a full-screen dimming layer with a card that holds a title, a progress bar and a
 * percentage text. The whole tree hangs under the root, so switching the root on or off shows or
 * hides everything at once. The caller drives progress through the returned bar and text.
 */
#include "game/shell/ui/PackDownloadOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ui/Widgets.h"

PackDownloadOverlayParts BuildPackDownloadOverlay(engine::Transform* parent) {
    PackDownloadOverlayParts parts;
    parts.root = ui::Node("InterceptorForLoadPack", parent, {1600.f, 2600.f});
    // Raycast on: nothing under the overlay can be tapped while the pictures come in.
    parts.root->AddComponent<engine::Image>()->SetColor(theme::kFade);

    engine::GameObject* card = ui::Node("Card", parts.root->transform(), {820.f, 420.f});
    ui::AddPanel(card, theme::kSurface, theme::kRadius * 1.5f, true);
    engine::Text* title = ui::AddCaption(card->transform(), "Title", u"downloading", theme::kTitleFont, theme::kInk,
                                         {740.f, 96.f}, {0.f, 120.f});
    title->SetBold(true);
    title->SetWrap(false);

    engine::GameObject* barObject = ui::Node("Bar", card->transform(), {680.f, 40.f}, {0.f, -10.f});
    ui::AddPanel(barObject, theme::kSecondary, 20.f, false)->SetRaycastTarget(false);
    // The handle has the full size of the track and is the part the bar resizes, starting from 0
    // so that no progress shows at first.
    engine::GameObject* handle = ui::Node("Handle", barObject->transform(), {680.f, 40.f});
    ui::AddPanel(handle, theme::kAccent, 20.f, false)->SetRaycastTarget(false);
    parts.bar = barObject->AddComponent<engine::Bar>();
    parts.bar->SetHandleRect(handle->transform());
    parts.bar->SetSize(0.f);

    // Starts blank and without a key: the bar and this text are separate, so both have to be
    // updated as the download advances.
    parts.percent = ui::AddCaption(card->transform(), "LoadingText", u"", theme::kTitleFont, theme::kAccent,
                                   {400.f, 96.f}, {0.f, -120.f});
    parts.percent->SetBold(true);
    parts.root->SetActive(false);
    return parts;
}
