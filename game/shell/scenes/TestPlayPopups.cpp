#include "game/shell/scenes/TestPlayPopups.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/categories/DialogCntrl.h"
#include "game/level/GameController.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/scenes/TestPlayLook.h"

namespace {

using engine::Vec2;
using namespace testplay;

constexpr Vec2 kPanelSize{920.f, 780.f};
constexpr float kHiddenY = -2400.f;
constexpr Vec2 kPrimarySize{720.f, 140.f};
constexpr Vec2 kSecondarySize{720.f, 120.f};
constexpr float kPrimaryY = -150.f;
constexpr float kSecondaryY = -300.f;

template <class Target>
void Bind(engine::Button* button, Target* target, void (Target::*operation)()) {
    const engine::Ref<Target> ref(target);
    button->onClick.AddListener([ref, operation] {
        if (Target* live = ref.get()) (live->*operation)();
    });
}

struct Popup {
    DialogCntrl* dialog = nullptr;
    engine::Transform* panel = nullptr;
};

// A white card with a title and a message that slides in from below the screen.
Popup BuildPopup(engine::Transform* canvas, const char* name, const std::u16string& title, const std::u16string& message) {
    engine::GameObject* object = Node(name, canvas, kPanelSize, {0.f, kHiddenY});
    AddPanel(object, kSurface, kRadius * 1.5f, true);
    auto* dialog = object->AddComponent<DialogCntrl>();
    dialog->TargetPositionY = 0.f;
    engine::Transform* panel = object->transform();
    engine::Text* heading = AddCaption(panel, "Title", title, kTitleFont, kInk, {kPanelSize.x - 96.f, 96.f}, {0.f, 290.f});
    heading->SetBold(true);
    heading->SetWrap(false);
    AddCaption(panel, "Message", message, kBodyFont, kSoftInk, {kPanelSize.x - 112.f, 220.f}, {0.f, 110.f});
    return {dialog, panel};
}

engine::Button* Primary(const Popup& popup, const std::u16string& key) {
    engine::Button* button =
        AddButton(popup.panel, "PrimaryButton", kPrimarySize, {0.f, kPrimaryY}, kAccent, key, engine::Color::White());
    AddButtonSound(button->gameObject());
    return button;
}

engine::Button* Secondary(const Popup& popup, const std::u16string& key) {
    engine::Button* button =
        AddButton(popup.panel, "SecondaryButton", kSecondarySize, {0.f, kSecondaryY}, kSecondary, key, kAccent);
    AddButtonSound(button->gameObject());
    return button;
}

} // namespace

void BuildLevelPopups(engine::Transform* canvas, GameController* controller, ShowRewarded* rewarded) {
    // The dimming layer; a little larger than the canvas so that it also covers the bars of a
    // window of another shape.
    engine::GameObject* fade = Node("FadePanel", canvas, {1600.f, 2600.f});
    fade->AddComponent<engine::Image>()->SetColor({0.07f, 0.06f, 0.16f, 0.55f});
    fade->AddComponent<engine::Button>();
    fade->SetActive(false);
    controller->FadePanel = fade;

    Popup skip = BuildPopup(canvas, "SkipLevelPanel", u"skip_level_title", u"skip_level_message");
    controller->SkipLevelPanel = skip.dialog;
    engine::Button* confirmSkip = Primary(skip, u"skip_level_button");
    Bind(confirmSkip, controller, &GameController::ClickOnSkipLevel);
    controller->skipLevelTrue = confirmSkip;
    Bind(Secondary(skip, u"no"), controller, &GameController::HideConformSkipLevel);

    Popup poor = BuildPopup(canvas, "AlertNotEnoughMoney", u"not_enough_coins_title", u"not_enough_coins_message");
    controller->AlertNotEnoughMoney = poor.dialog;
    Bind(Primary(poor, u"get_more_coins"), controller, &GameController::ShowBankGameMain);
    Bind(Secondary(poor, u"close"), controller, &GameController::HideAlertNotEnoughMoney);

    Popup noVideo = BuildPopup(canvas, "PopupForInternetConnectionSceneTwo", u"no_video_title", u"no_video_message");
    controller->PopupForInternetConnectionSceneTwo = noVideo.dialog;
    Bind(Primary(noVideo, u"ok"), controller, &GameController::HideWarnigInternetConnection);

    Popup hint = BuildPopup(canvas, "AlertUseAHint", u"use_hint_title", u"use_hint_message");
    controller->AlertUseAHint = hint.dialog;
    engine::Button* buyHint = Primary(hint, u"use_hint_button");
    Bind(buyHint, controller, &GameController::ClickOnHint);
    controller->HintButtonForPopup = buyHint;
    Bind(Secondary(hint, u"later"), controller, &GameController::HideAlertUseAHit);

    Popup bank = BuildPopup(canvas, "BankPanelMain", u"coins_panel_title", u"coins_panel_message");
    controller->BankPanelMain = bank.dialog;
    AddIcon(bank.panel, Icon::Coin, 88.f, {-330.f, 290.f}, engine::Color::White());
    engine::Button* watch = Primary(bank, u"watch_video");
    if (rewarded) Bind(watch, rewarded, &ShowRewarded::ShowAdsToUser);
    Bind(Secondary(bank, u"close"), controller, &GameController::HideBankGame);
}
