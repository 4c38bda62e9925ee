/*
 * Builds the loading screen's object tree, then joins it to three controllers that sit together on
 * one object. The controllers are added first and get their fields in the closing block, once the
 * logo, bar and caption exist. The splash and preload controllers share one logo image, and the
 * splash controller also holds the display that contains the progress controller's bar and text.
 */
#include "game/shell/scenes/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/PreloadManager.h"
#include "game/shell/ProgressScene.h"
#include "game/shell/SplashFadeOutController.h"
#include "game/services/CheckIdDevice.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/scenes/ServicesObject.h"
#include "game/shell/ui/Widgets.h"

void BuildLoadingScene() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    BuildAudioManager();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    BuildServicesObject();
    // Its answer outlives this scene: the table is class-wide.
    engine::GameObject::Create("CheckIdDevice")->AddComponent<CheckIdDevice>();

    engine::GameObject* loading = engine::GameObject::Create("Loading");
    auto* splash = loading->AddComponent<SplashFadeOutController>();
    auto* progress = loading->AddComponent<ProgressScene>();
    auto* preload = loading->AddComponent<PreloadManager>();

    engine::GameObject* canvas = ui::Node("Canvas", nullptr, {engine::Camera::kReferenceWidth, engine::Camera::kReferenceHeight});
    engine::Transform* screen = canvas->transform();
    ui::AddBackground(screen, "LoadingBackground");

    // No sprite is set here: the preload controller receives this image together with the two
    // pictures to choose from.
    engine::GameObject* logoObject = ui::Node("Logo", screen, {920.f, 575.f}, {0.f, 220.f});
    auto* logo = logoObject->AddComponent<engine::Image>();
    logo->SetPreserveAspect(true);
    logo->SetRaycastTarget(false);

    engine::GameObject* display = ui::Node("CurrentProgress", screen, {760.f, 200.f}, {0.f, -520.f});
    // Positions are relative to the parent's centre: the bar lands at -520 + 40 = -480 and the
    // caption at -520 - 50 = -570, which leaves 24 units between them.
    engine::GameObject* barObject = ui::Node("Bar", display->transform(), {720.f, 36.f}, {0.f, 40.f});
    ui::AddPanel(barObject, theme::kSecondary, 18.f, false)->SetRaycastTarget(false);
    engine::GameObject* handle = ui::Node("Handle", barObject->transform(), {720.f, 36.f});
    ui::AddPanel(handle, theme::kAccent, 18.f, false)->SetRaycastTarget(false);
    auto* bar = barObject->AddComponent<engine::Bar>();
    bar->SetHandleRect(handle->transform());
    bar->SetSize(0.f);
    // The key is empty because the text is a running percentage, not a localised phrase.
    engine::Text* percent =
        ui::AddCaption(display->transform(), "LoadingText", u"", theme::kTitleFont, theme::kInk, {400.f, 96.f}, {0.f, -50.f});
    percent->SetBold(true);
    display->SetActive(false);

    splash->Logo = logo;
    splash->CurrentProgress = display;
    progress->Scrollbar = bar;
    progress->LoadingText = percent;
    preload->Logo = logo;
    // Keep this order equal to the category scene's list, as the logo is chosen by language group.
    preload->LogoLocal = {engine::Sprite::Load("Images/Logo/LogoLocal_0"), engine::Sprite::Load("Images/Logo/LogoLocal_1")};
}
