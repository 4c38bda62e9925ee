/*
 * Works in two passes. BuildHubPopups creates the pop-ups on the canvas and returns their parts;
 * WireHubPopups then hands those parts to the start-scene controller and binds the buttons, so it
 * needs the result of a finished build. The offer dialog and the language block get components of
 * their own during the wiring. The switches of the settings card are complete after the build,
 * since their tap handlers need no controller.
 */
#include "game/shell/scenes/CategorySelectionPopups.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/PopupHost.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/localization/LanguageBlockCntrl.h"
#include "game/localization/LanguageCntrl.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/AccessSettings.h"
#include "game/shell/AccessSwitch.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/ToogleSoundd.h"
#include "engine/core/Ref.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/NamedIcon.h"
#include "game/shell/ui/VersionLine.h"
#include "game/shell/ui/Widgets.h"
#include "game/tutorial/ClickInterceptorBehavior.h"

namespace {

using engine::Vec2;

// The settings card, top to bottom: title, the language block, the music and sound switches,
// the accessibility switches, rate, close. The language list unrolls below its row, over the
// switches.
constexpr Vec2 kSettingsSize{920.f, 1600.f};
// Heights on the card count from its middle; at 1600 tall it reaches from 800 down to -800.
constexpr float kLanguageY = 570.f;
// This group and the next form one column of five rows: music at 406 and sound at 234, then the
// accessibility rows at 72, -100 and -272. Moving one group changes the gap between the two.
constexpr float kSwitchesY = 320.f;
constexpr float kAccessY = -100.f;
// The same step as kRowGap in AudioObjects.cpp, which is a constant of its own; changing just one
// makes the spacing of the two groups differ.
constexpr float kSwitchGap = 172.f;
constexpr float kRateY = -470.f;
constexpr float kSettingsCloseY = -630.f;
// The version line at the card's foot, under the close button.
constexpr float kVersionY = -745.f;
// An icon beside a card's title, on its left; the title keeps clear of it on both sides, so
// that it stays centred and a long one shrinks instead of running under the icon.
constexpr Vec2 kTitleIconAt{-330.f, 290.f};
constexpr float kTitleIconSide = 88.f;
// The centred title reaches from -270 to 270, and the icon, 88 wide at -330, ends at -286, which
// leaves 16 between them.
constexpr float kTitleBesideIcon = 540.f;
// An icon on a button, left of its caption.
constexpr Vec2 kButtonIconAt{-290.f, 0.f};
constexpr float kButtonIconSide = 72.f;

// Changes the width alone; the title keeps the height it was built with.
void NarrowTitle(const PopupPanelParts& card) {
    engine::Transform* title = card.title->transform();
    title->SetSize({kTitleBesideIcon, title->size().y});
}

void AddTitleIcon(const PopupPanelParts& card, shapes::Icon icon) {
    ui::AddIcon(card.root->transform(), icon, kTitleIconSide, kTitleIconAt, engine::Color::White());
    NarrowTitle(card);
}

struct AccessRow {
    const char* name;
    const char16_t* captionKey;
    const char* key;
};
// The order here is the order on the card, from top to bottom.
constexpr AccessRow kAccessRows[] = {
    {"LargeTextSwitch", u"settings_large_text", AccessSettings::LARGE_TEXT_KEY},
    {"ReducedMotionSwitch", u"settings_reduced_motion", AccessSettings::REDUCED_MOTION_KEY},
    {"HighContrastSwitch", u"settings_high_contrast", AccessSettings::HIGH_CONTRAST_KEY},
};

void BuildAccessSwitches(engine::Transform* parent) {
    // The three rows lie at 172, 0 and -172, centred on the parent. A fourth would land at -344,
    // so this start and the height given in BuildSettings both depend on the number of rows.
    float y = kSwitchGap;
    for (const AccessRow& row : kAccessRows) {
        engine::GameObject* object =
            BuildSwitchRow(parent, row.name, y, row.captionKey, nullptr, AccessSwitch::kParameter);
        // The key has to be set before the component starts, because Start reads it to show the
        // stored state.
        object->AddComponent<AccessSwitch>()->key = row.key;
        object->AddComponent<AudioClipChoose>()->ChoosedAudioClip = u"button_click";
        auto* sound = object->AddComponent<ToogleSoundd>();
        auto* access = object->GetComponent<AccessSwitch>();
        object->GetComponent<engine::Button>()->onClick.AddListener(
            [ref = engine::Ref<AccessSwitch>(access), soundRef = engine::Ref<ToogleSoundd>(sound)] {
                if (ToogleSoundd* live = soundRef.get()) live->CheckSoundState();
                if (AccessSwitch* live = ref.get()) live->ChangeState();
            });
        y -= kSwitchGap;
    }
}

// Returns the card's parts and gives the language block back through `language`, since
// WireLanguageChoice needs that block's parts later.
PopupPanelParts BuildSettings(engine::Transform* canvas, LanguageBlockParts& language) {
    PopupPanelOptions options{u"settings_title", u"", u"rate_game", u"close"};
    options.size = kSettingsSize;
    options.primaryY = kRateY;
    options.secondaryY = kSettingsCloseY;
    PopupPanelParts parts = BuildPopupPanel(canvas, "SettingsPanelForCategoriesScreen", options);
    engine::Transform* card = parts.root->transform();
    // The height of 312 is two rows of 140 set 172 apart: 172 + 140.
    engine::GameObject* switches = ui::Node("Switches", card, {720.f, 312.f}, {0.f, kSwitchesY});
    BuildSoundSwitches(switches->transform());
    BuildAccessSwitches(ui::Node("Access", card, {720.f, 3.f * kSwitchGap}, {0.f, kAccessY})->transform());
    engine::Transform* version = ui::AddVersionLine(card)->transform();
    version->SetLocalPosition({0.f, kVersionY, 0.f});
    // Last on the card, so that the open list lies over everything else on it.
    LanguageBlockOptions block;
    block.at = {0.f, kLanguageY};
    language = BuildLanguageBlock(card, block);
    return parts;
}

// Wires the offer and the load-pack pop-up together, because the main buttons of both call the
// DialogWindow that is added here to the offer's root. Their close buttons go to the controller
// instead.
void WireOffer(const HubPopupParts& p, GameControllerStartScene* c) {
    auto* dialog = p.offer.root->AddComponent<DialogWindow>();
    for (engine::Text* title : p.offer.titles) dialog->DialogTitle.emplace_back(title);
    for (engine::Text* caption : p.offer.captions) dialog->Textinput.emplace_back(caption);
    dialog->IconCoinOnButton = p.offer.coinIcon;
    dialog->DialogFullImg = p.offer.picture;
    dialog->_gameControllerStartScene = c;
    // These three come from the separate download overlay and not from the offer card, so the
    // overlay must have been built by now.
    dialog->Scrollbar = p.packDownload.bar;
    dialog->LoadingText = p.packDownload.percent;
    dialog->InterceptorForLoadPack = p.packDownload.root;
    c->CategoryPopupBlock = p.offer.root;
    ui::Bind(p.offer.buy, dialog, &DialogWindow::ClickOnBuyCategory);
    ui::Bind(p.offer.close, c, &GameControllerStartScene::HideDialogWindowCategory);

    c->PopupForLoadPack = p.loadPack.dialog;
    ui::Bind(p.loadPack.primary, dialog, &DialogWindow::BuyingProcess);
    ui::Bind(p.loadPack.secondary, c, &GameControllerStartScene::HidePopupLoadPack);
}

void WireLanguageChoice(const LanguageBlockParts& p) {
    auto* block = p.root->AddComponent<LanguageBlockCntrl>();
    block->BlockWithOneLanguage = p.row;
    auto* list = p.list->AddComponent<BlockWithManyLanguagesCntrl>();
    list->Scroll = p.scroll;
    list->ContentContainer = p.content;
    list->ContentBackground = p.contentBackground;
    list->Scrollbar = p.scrollbar;
    // The list gets a builder instead of finished entries: each call makes one entry under
    // `content` and binds its button. It captures nothing, so it can still be called when `p`,
    // only a reference, is no longer valid.
    list->LanguageTemplate = [](engine::Transform* content) {
        const LanguageEntryParts entry = BuildLanguageEntry(content);
        auto* language = entry.root->AddComponent<LanguageCntrl>();
        language->Icon = entry.icon;
        language->Text = entry.name;
        ui::Bind(entry.button, language, &LanguageCntrl::ChangeLanguage);
        return entry.root;
    };
    block->ManyLanguagesCntrl = list;
    block->ClickInterceptor = p.interceptor->AddComponent<ClickInterceptorBehavior>();
    ui::Bind(p.rowButton, block, &LanguageBlockCntrl::ClickOnBlockOneLanguage);
    // A tap beside the open list closes it and changes nothing else.
    ui::Bind(p.interceptorButton, block, &LanguageBlockCntrl::HideLanguageList);
}

} // namespace

// The order of creation is the order of drawing: what is built later lies over what came before.
// The fade panel therefore comes first and the download overlay last.
HubPopupParts BuildHubPopups(engine::Transform* canvas) {
    HubPopupParts parts;
    parts.fade = BuildFadePanel(canvas, "FadePanelMain");
    // Built at its hidden height, so the offer starts out of view.
    parts.offer = BuildOfferDialog(canvas, "CategoryPopupBlock", {{920.f, 900.f}, {0.f, DialogWindow::HIDDEN_Y}});

    parts.notEnough = BuildPopupPanel(
        canvas, "AlertNotEnough", {u"not_enough_coins_title", u"not_enough_coins_message", u"get_more_coins", u"close"});
    AddTitleIcon(parts.notEnough, shapes::Icon::Coin);
    parts.settings = BuildSettings(canvas, parts.language);
    parts.rateMe = BuildPopupPanel(canvas, "PopupForRateMe", {u"rate_title", u"rate_message", u"rate_button", u"later"});
    // The title is narrowed only when the icon was really added; otherwise it keeps its full
    // width.
    if (ui::AddNamedIcon(parts.rateMe.root->transform(), "rate", kTitleIconSide, kTitleIconAt))
        NarrowTitle(parts.rateMe);
    parts.noConnection =
        BuildPopupPanel(canvas, "PopupForInternetConnection", {u"no_connection_title", u"no_connection_message", u"ok"});
    parts.loadPack = BuildPopupPanel(canvas, "PopupForLoadPack",
                                     {u"load_pack_title", u"load_pack_message", u"load_pack_button", u"close"});
    parts.bank = BuildPopupPanel(canvas, "BankCategoryScreen",
                                 {u"coins_panel_title", u"coins_panel_message", u"watch_video", u"close"});
    AddTitleIcon(parts.bank, shapes::Icon::Coin);
    // The icon is a child of the button, so its offset counts from the button's middle: 72 wide at
    // -290, it covers -326 to -254, left of the caption.
    ui::AddIcon(parts.bank.primary->transform(), shapes::Icon::Video, kButtonIconSide, kButtonIconAt,
                engine::Color::White());
    // Over everything of the hub while a pack comes in.
    parts.packDownload = BuildPackDownloadOverlay(canvas);
    return parts;
}

// Expects a filled `p` and a live `c`, as both are used at once. Pop-ups are given to the
// controller as dialogs, except the offer, which WireOffer passes as its root object.
void WireHubPopups(const HubPopupParts& p, GameControllerStartScene* c, ShowRewarded* rewarded) {
    using C = GameControllerStartScene;
    c->FadePanelMain = p.fade->gameObject();
    WireOffer(p, c);

    c->AlertNotEnough = p.notEnough.dialog;
    // The alert's main button leads on to the bank, while its second button only calls the
    // controller to hide the alert.
    ui::Bind(p.notEnough.primary, c, &C::ShowBankMain);
    ui::Bind(p.notEnough.secondary, c, &C::HideAlertNotEnoughMoney);
    c->SettingsPanelForCategoriesScreen = p.settings.dialog;
    // The settings card leads on in the same way: its main button opens the rating pop-up, whose
    // own main button then calls GoToPlayMarket.
    ui::Bind(p.settings.primary, c, &C::ShowRateMePopup);
    ui::Bind(p.settings.secondary, c, &C::HideSetting);
    // The language block was built inside the settings card but comes as a separate part, so it is
    // wired on its own and needs nothing from the controller.
    WireLanguageChoice(p.language);
    c->PopupForRateMe = p.rateMe.dialog;
    ui::Bind(p.rateMe.primary, c, &C::GoToPlayMarket);
    ui::Bind(p.rateMe.secondary, c, &C::HideRateMePopup);
    c->PopupForInternetConnection = p.noConnection.dialog;
    ui::Bind(p.noConnection.primary, c, &C::HideWarnigInternetConnection);
    c->BankCategoryScreen = p.bank.dialog;
    // The rewarded video: a video watched pays the coins, none ready shows the no-connection pop-up.
    ui::Bind(p.bank.primary, rewarded, &ShowRewarded::ShowAdsToUser);
    ui::Bind(p.bank.secondary, c, &C::HideBankMain);
}
