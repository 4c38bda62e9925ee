/*
 * Awake builds the widget tree once and leaves it hidden. After that Refresh, run each frame and
 * after a tap on the close button, copies the advertising service's current state onto the
 * widgets. Visibility, title, countdown and buttons all follow that state, and the two buttons
 * pass their taps back to the service.
 */
#include "game/services/LocalAdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/Widgets.h"

namespace {
using engine::LocalAdvertising;

const char16_t* TitleOf(LocalAdvertising::Kind kind) {
    switch (kind) {
    case LocalAdvertising::Kind::RewardedVideo: return u"Rewarded video";
    case LocalAdvertising::Kind::InterstitialVideo: return u"Video advert";
    default: return u"Advert";
    }
}
} // namespace

std::u16string LocalAdOverlay::CountdownText(double secondsLeft) {
    // Rounds up, so 4.2 gives "5 s" and a running countdown does not read zero early. The small
    // subtraction absorbs floating-point noise: 3.0000005 gives "3 s", not "4 s". Negative input
    // is written as "0 s".
    const int whole = static_cast<int>(std::ceil(secondsLeft - 1e-6));
    return engine::Utf8To16(std::to_string(whole < 0 ? 0 : whole) + " s");
}

void LocalAdOverlay::Awake() { Build(); }

void LocalAdOverlay::Build() {
    // Adverts are the service's own screens and are not localised.
    engine::GameObject* layer = ui::Node("AdOverlay", transform(), {1600.f, 2600.f});
    layer->AddComponent<engine::Image>()->SetColor({0.03f, 0.03f, 0.08f, 0.92f});
    engine::GameObject* card = ui::Node("Card", layer->transform(), {880.f, 1240.f});
    ui::AddPanel(card, engine::Color::Hex(0x111827), theme::kRadius * 1.5f, true);

    engine::Text* title = ui::AddCaption(card->transform(), "Title", u"", theme::kTitleFont, engine::Color::White(),
                                         {800.f, 110.f}, {0.f, 480.f});
    title->SetBold(true);
    title->SetWrap(false);
    engine::GameObject* screen = ui::Node("Screen", card->transform(), {760.f, 560.f}, {0.f, 80.f});
    // The picture area takes no taps itself.
    ui::AddPanel(screen, theme::kAccent, theme::kRadius, false)->SetRaycastTarget(false);
    ui::AddIcon(screen->transform(), shapes::Icon::Video, 260.f, {}, engine::Color::White());
    engine::Text* countdown = ui::AddCaption(card->transform(), "Countdown", u"", theme::kBodyFont,
                                             engine::Color::White(), {760.f, 90.f}, {0.f, -290.f});
    countdown->SetWrap(false);

    engine::Button* close = ui::AddPrimaryButton(card->transform(), "CloseButton", {360.f, 140.f}, {190.f, -470.f}, u"");
    ui::AddCaption(close->transform(), "Caption", u"", theme::kBodyFont, engine::Color::White())->SetText(u"Close");
    ui::Bind(close, this, &LocalAdOverlay::ClickClose);
    engine::Button* more =
        ui::AddSecondaryButton(card->transform(), "LearnMoreButton", {360.f, 140.f}, {-190.f, -470.f}, u"");
    ui::AddCaption(more->transform(), "Caption", u"", theme::kBodyFont, theme::kInk)->SetText(u"Learn more");
    ui::Bind(more, this, &LocalAdOverlay::ClickLearnMore);

    // Refresh checks each of these before use, since a reference reads null once its object has
    // gone.
    _layer = layer;
    _title = title;
    _countdown = countdown;
    _close = close;
    _learnMore = more->gameObject();
    // Only the child layer is switched off, not this component's own object, so Update keeps
    // running and can switch it on again.
    layer->SetActive(false);
}

void LocalAdOverlay::Update() { Refresh(); }

void LocalAdOverlay::Refresh() {
    // One copy of the state serves the whole pass, so the title, countdown and buttons agree with
    // each other.
    const LocalAdvertising::Showing shown = LocalAdvertising::Shared().Shown();
    engine::GameObject* layer = _layer.get();
    if (!layer) return;
    const bool showing = shown.kind != LocalAdvertising::Kind::None;
    // The layer is switched only when its state differs from the service's, not on every frame.
    if (layer->activeSelf() != showing) layer->SetActive(showing);
    if (!showing) return;
    // A scene loaded under the advert puts its objects after this one; the advert stays on top.
    engine::Transform* root = transform();
    while (root->parent()) root = root->parent();
    // Sibling indices start at zero, so with four roots the last one has index 3. A root already
    // in that place is not moved again.
    if (root->GetSiblingIndex() != static_cast<int>(engine::Engine::Require().roots().size()) - 1)
        root->SetAsLastSibling();
    if (engine::Text* title = _title.get()) title->SetText(TitleOf(shown.kind));
    if (engine::Text* countdown = _countdown.get()) {
        // Stays empty for an interstitial that can be closed and for the plain kind, which clears
        // what an earlier advert wrote. A rewarded video with 2.3 seconds left reads "Reward in 3
        // s" until the reward is earned.
        std::u16string text;
        if (shown.kind == LocalAdvertising::Kind::RewardedVideo)
            text = shown.rewarded ? u"Reward earned" : u"Reward in " + CountdownText(shown.secondsLeft);
        else if (shown.kind == LocalAdvertising::Kind::InterstitialVideo && !shown.canClose)
            text = u"Close in " + CountdownText(shown.secondsLeft);
        countdown->SetText(std::move(text));
    }
    if (engine::Button* close = _close.get()) close->gameObject()->SetActive(shown.canClose);
    if (engine::GameObject* more = _learnMore.get()) more->SetActive(shown.kind == LocalAdvertising::Kind::RewardedVideo);
    _serial = shown.serial;
}

void LocalAdOverlay::ClickClose() {
    LocalAdvertising::Shared().Close();
    // Shows the service's new state at once instead of on the next Update.
    Refresh();
}

void LocalAdOverlay::ClickLearnMore() { LocalAdvertising::Shared().LeaveApplication(); }
