#include "game/shell/scenes/CategorySelectionPopups.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/categories/DialogWindow.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

constexpr engine::Vec2 kOfferSize{920.f, 760.f};
constexpr engine::Vec2 kSettingsSize{920.f, 900.f};

} // namespace

HubPopupParts BuildHubPopups(engine::Transform* canvas) {
    HubPopupParts parts;
    parts.fade = BuildFadePanel(canvas, "FadePanelMain");

    parts.offer = ui::Node("CategoryPopupBlock", canvas, kOfferSize, {0.f, DialogWindow::HIDDEN_Y});
    ui::AddPanel(parts.offer, theme::kSurface, theme::kRadius * 1.5f, true);
    parts.offerDialog = parts.offer->AddComponent<DialogWindow>();
    engine::Text* line = ui::AddCaption(parts.offer->transform(), "Message", u"offer_message", theme::kTitleFont,
                                        theme::kInk, {kOfferSize.x - 112.f, 300.f}, {0.f, 120.f});
    line->SetBold(true);
    parts.offerClose =
        ui::AddSecondaryButton(parts.offer->transform(), "CloseButton", {720.f, 140.f}, {0.f, -230.f}, u"close");
    AddButtonSound(parts.offerClose->gameObject());

    parts.notEnough = BuildPopupPanel(
        canvas, "AlertNotEnough", {u"not_enough_coins_title", u"not_enough_coins_message", u"get_more_coins", u"close"});
    PopupPanelOptions settings{u"settings_title", u"", u"rate_game", u"close"};
    settings.size = kSettingsSize;
    parts.settings = BuildPopupPanel(canvas, "SettingsPanelForCategoriesScreen", settings);
    // The music and sound switches between the title and the buttons.
    engine::GameObject* switches = ui::Node("Switches", parts.settings.root->transform(), {720.f, 312.f}, {0.f, 136.f});
    BuildSoundSwitches(switches->transform());
    parts.rateMe = BuildPopupPanel(canvas, "PopupForRateMe", {u"rate_title", u"rate_message", u"", u"later"});
    parts.noConnection =
        BuildPopupPanel(canvas, "PopupForInternetConnection", {u"no_connection_title", u"no_connection_message", u"ok"});
    parts.loadPack =
        BuildPopupPanel(canvas, "PopupForLoadPack", {u"load_pack_title", u"load_pack_message", u"", u"close"});
    parts.bank = BuildPopupPanel(canvas, "BankCategoryScreen",
                                 {u"coins_panel_title", u"coins_panel_message", u"watch_video", u"close"});
    ui::AddIcon(parts.bank.root->transform(), shapes::Icon::Coin, 88.f, {-330.f, 290.f}, engine::Color::White());
    return parts;
}
