/*
 * Builds the first start's full-screen panel and sets its play button pulsing at once. The
 * background takes the taps, while the logo lets them through to it. The logo, the button and its
 * animator are returned, so that the owner can change the picture, listen for the tap and switch
 * the pulse.
 */
#include "game/shell/ui/InitialScreen.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Vec2;

constexpr Vec2 kLogoSize{880.f, 550.f};
constexpr float kLogoY = 380.f;
constexpr float kTaglineY = -40.f;
constexpr Vec2 kPlaySize{640.f, 170.f};
constexpr float kPlayY = -460.f;
constexpr float kPulseScale = 1.06f;
constexpr float kPulseSeconds = 0.8f;

} // namespace

InitialScreenParts BuildInitialScreen(engine::Transform* parent, const InitialScreenOptions& options) {
    InitialScreenParts parts;
    parts.root = ui::Node(options.name, parent, {1080.f, 1920.f});
    engine::Transform* screen = parts.root->transform();
    // Opaque to taps: the hub below must not take them while this screen is up.
    ui::AddBackground(screen, "InitialBackground")->SetRaycastTarget(true);

    engine::GameObject* logo = ui::Node("Logo", screen, kLogoSize, {0.f, kLogoY});
    parts.logo = logo->AddComponent<engine::Image>();
    parts.logo->SetRaycastTarget(false);
    parts.logo->SetPreserveAspect(true);
    // Without a sprite the image is made fully transparent, so that no blank rectangle shows. Code
    // that sets the sprite later must also give the image a visible colour.
    if (options.logo) parts.logo->SetSprite(options.logo);
    else parts.logo->SetColor(engine::Color::Clear());

    engine::Text* tagline = ui::AddCaption(screen, "Tagline", u"tutorial_welcome", theme::kTitleFont * 0.75f,
                                           theme::kSoftInk, {900.f, 160.f}, {0.f, kTaglineY});
    tagline->SetBold(true);

    parts.play = ui::AddPrimaryButton(screen, "PlayButton", kPlaySize, {0.f, kPlayY}, u"play");
    AddButtonSound(parts.play->gameObject());
    parts.playAnimation = parts.play->gameObject()->AddComponent<engine::Animator>();
    // The button grows to 1.06 of its size in 0.8 seconds and shrinks back in as many, without
    // end: a width of 640 swings up to about 678.
    parts.playAnimation->AddClip(kPlayPulse, true, [](engine::GameObject* button) -> engine::TweenPtr {
        return engine::Tweens::DOScale(button->transform(), kPulseScale, kPulseSeconds)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    });
    // Switched on after the clip is added, so that the animator has a clip to play for it.
    parts.playAnimation->SetBool(kPlayPulse, true);
    return parts;
}
