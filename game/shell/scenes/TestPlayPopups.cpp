/*
 * Builds the level scene's fade panel and five pop-ups on one canvas and connects them to the game
 * controller. Each pop-up takes the same path: its card is made from text keys, the controller
 * keeps its dialog, and its buttons are bound to operations. The coins pop-up differs in that its
 * main button goes to the rewarded-video service.
 */
#include "game/shell/scenes/TestPlayPopups.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/PopupHost.h"
#include "game/level/GameController.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/PopupPanel.h"
#include "game/shell/ui/Widgets.h"

void BuildLevelPopups(engine::Transform* canvas, GameController* controller, ShowRewarded* rewarded) {
    // Built before the cards, because later siblings are drawn over earlier ones; created last, it
    // would cover them.
    controller->FadePanel = BuildFadePanel(canvas)->gameObject();

    const PopupPanelParts skip = BuildPopupPanel(
        canvas, "SkipLevelPanel", {u"skip_level_title", u"skip_level_message", u"skip_level_button", u"no"});
    controller->SkipLevelPanel = skip.dialog;
    controller->skipLevelTrue = skip.primary;
    ui::Bind(skip.primary, controller, &GameController::ClickOnSkipLevel);
    ui::Bind(skip.secondary, controller, &GameController::HideConformSkipLevel);

    const PopupPanelParts poor =
        BuildPopupPanel(canvas, "AlertNotEnoughMoney",
                        {u"not_enough_coins_title", u"not_enough_coins_message", u"get_more_coins", u"close"});
    controller->AlertNotEnoughMoney = poor.dialog;
    ui::Bind(poor.primary, controller, &GameController::ShowBankGameMain);
    ui::Bind(poor.secondary, controller, &GameController::HideAlertNotEnoughMoney);

    // Three keys instead of four: there is nothing to decline, so only the primary button is
    // bound.
    const PopupPanelParts noVideo = BuildPopupPanel(canvas, "PopupForInternetConnectionSceneTwo",
                                                    {u"no_video_title", u"no_video_message", u"ok"});
    controller->PopupForInternetConnectionSceneTwo = noVideo.dialog;
    ui::Bind(noVideo.primary, controller, &GameController::HideWarnigInternetConnection);

    const PopupPanelParts hint = BuildPopupPanel(
        canvas, "AlertUseAHint", {u"use_hint_title", u"use_hint_message", u"use_hint_button", u"later"});
    controller->AlertUseAHint = hint.dialog;
    controller->HintButtonForPopup = hint.primary;
    ui::Bind(hint.primary, controller, &GameController::ClickOnHint);
    ui::Bind(hint.secondary, controller, &GameController::HideAlertUseAHit);

    const PopupPanelParts bank = BuildPopupPanel(
        canvas, "BankPanelMain", {u"coins_panel_title", u"coins_panel_message", u"watch_video", u"close"});
    controller->BankPanelMain = bank.dialog;
    // Added after the card's own children, so the coin is drawn over the panel, towards its upper
    // left.
    ui::AddIcon(bank.root->transform(), shapes::Icon::Coin, 88.f, {-330.f, 290.f}, engine::Color::White());
    // Without a rewarded service the pop-up is still built and can be closed, but its main button
    // gets no operation here.
    if (rewarded) ui::Bind(bank.primary, rewarded, &ShowRewarded::ShowAdsToUser);
    ui::Bind(bank.secondary, controller, &GameController::HideBankGame);
}
