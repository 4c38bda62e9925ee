/*
 * Runs the offer of a locked category from opening to payment. ShowAnimForDialog slides the dialog
 * up, picks the name entry, sets the picture and fills the category's slot; the buy button asks
 * the controller for a confirmation, and BuyingProcess then pays and calls GetImageList. These
 * steps share the current category, and without one there is no set-up and no charge. Slots follow
 * the order of the controller's closedCategories, which is read again on opening and on a language
 * change.
 */
#include "game/categories/DialogWindow.h"

#include <array>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryNameKeys.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/PopupHost.h"
#include "game/data/Category.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextLocalization.h"
#include "game/services/AnalyticsEvents.h"
#include "game/shell/RequireWired.h"

namespace {

using StateOfCategories = ConstantsManager::StateOfCategories;

// A locked category is known by its picture folder; the row gives its stored (Russian) name and
// the key of its title.
struct SlotRow {
    std::u16string_view folder = {};
    std::u16string_view name = {};
    std::u16string_view titleKey = {};
};

// The three spellings of a row cannot be derived from each other: the folder u"Movies" goes with
// the name u"Фильмы" and the key u"films".
constexpr std::array<SlotRow, 10> kSlotTable{{
    {u"Animals", u"Животные", u"animals"},
    {u"Nature", u"Природа", u"nature"},
    {u"Sport", u"Спорт", u"sport"},
    {u"Food", u"Еда", u"food"},
    {u"Cities", u"Города", u"cities"},
    {u"Literature", u"Литература", u"literature"},
    {u"Personality", u"Личности", u"personalities"},
    {u"Music", u"Музыка", u"music"},
    {u"Flags", u"Флаги", u"flags"},
    {u"Movies", u"Фильмы", u"films"},
}};

// For an unknown folder both callers skip the category and leave its slot as it is.
std::optional<SlotRow> RowFor(std::u16string_view folder) {
    for (const SlotRow& row : kSlotTable)
        if (row.folder == folder) return row;
    return std::nullopt;
}

template <class T>
T* At(const std::vector<engine::Ref<T>>& slots, size_t i) {
    // A position past the end and an empty reference both give null, so callers need a single
    // test.
    return i < slots.size() ? slots[i].get() : nullptr;
}

} // namespace

void DialogWindow::Start() {
    RequireWired(*this, {{"Textinput (ten texts)", Textinput.size() >= SLOT_COUNT},
                         {"DialogTitle (ten texts)", DialogTitle.size() >= SLOT_COUNT},
                         {"IconCoinOnButton", IconCoinOnButton},
                         {"DialogFullImg", DialogFullImg},
                         {"_gameControllerStartScene", _gameControllerStartScene}});
    // The handler keeps a Ref and not a bare this, so a call that comes when the dialog is gone
    // finds null and does nothing.
    _localizationHandler = LocalizationManager::OnChangeLocalization.Add([self = engine::Ref<DialogWindow>(this)] {
        if (DialogWindow* live = self.get()) live->OnChangeLocalization();
    });
    _dataManager = DataManager::I();
    TakeTextLocalizations();
}

void DialogWindow::OnDestroy() {
    // The callback list is static and outlives the dialog, so the handler has to be taken out
    // here.
    LocalizationManager::OnChangeLocalization.Remove(_localizationHandler);
    _localizationHandler = CallbackList::kNoId;
}

void DialogWindow::Update() { isConnected = engine::DeviceInfo::IsNetworkReachable(); }

void DialogWindow::TakeTextLocalizations() {
    auto take = [](const std::vector<engine::Ref<engine::Text>>& texts) {
        std::vector<engine::Ref<TextLocalization>> found;
        // The result has exactly SLOT_COUNT entries, null where a text or its component is absent.
        // So index i stays slot i, and an empty list can only mean that the texts were not taken
        // yet, which ShowAnimForDialog tests.
        for (size_t i = 0; i < SLOT_COUNT; ++i) {
            engine::Text* text = At(texts, i);
            found.emplace_back(text ? text->GetComponent<TextLocalization>() : nullptr);
        }
        return found;
    };
    TextLocalizationDialogTitle = take(DialogTitle);
    TextLocalizationButton = take(Textinput);
}

DataManager* DialogWindow::Data() const {
    // The stored reference is empty before Start has run, so the global instance is asked instead.
    if (DataManager* data = _dataManager.get()) return data;
    return DataManager::I();
}

// ---- opening and closing -----------------------------------------------------------------

void DialogWindow::ShowAnimForDialog() {
    // The slide needs no category, so it starts before the test; everything after it reads the
    // category.
    Slide(MOVE_Y_COEF_CATEGORY_DETAILS, true, nullptr);
    if (!_currentCategory) return;
    // A tap may come before the dialog's first frame.
    if (TextLocalizationButton.empty()) TakeTextLocalizations();
    // Must come before CheckFieldName, which compares this entry's name with the table.
    _categoryTranslatableField = CategoryNameKeys::EntryFor(*_currentCategory, Data());
    // The picture is found by the entry's name: u"Спорт" loads "Images/Categories/Спорт". Without
    // an entry the sprite is cleared, so the previous offer's picture does not stay.
    if (engine::Image* picture = DialogFullImg.get())
        picture->SetSprite(_categoryTranslatableField ? engine::Sprite::Load("Images/Categories/" +
                                                                             engine::Utf16To8(_categoryTranslatableField->Name))
                                                      : nullptr);
    CheckFieldName();
    switch (_currentCategory->CategoryState) {
    case StateOfCategories::FREE: CustomizeForFreeCategory(); break;
    case StateOfCategories::HIT_OFFER: CustomizeForHitOfferCategory(); break;
    case StateOfCategories::WITH_DISCOUNT: CustomizeForCategoryWithDiscount(); break;
    case StateOfCategories::DEFAULT: CustomizeForDefaultCategory(); break;
    case StateOfCategories::OPENED: break;
    }
}

void DialogWindow::HideAnimForPopup(std::function<void()> callback) { Slide(HIDDEN_Y, false, std::move(callback)); }

void DialogWindow::Slide(float y, bool opening, std::function<void()> whenDone) {
    // A slide the other way stops where it stands; one the same way runs on with its action, so
    // a closing slide never loses the fade panel's hide.
    if (_slide && _slideOpens != opening) _slide->Kill();
    // The duration is fixed whatever the distance: the full way from -1700 to 100 takes 0.34
    // seconds, and so does a slide turned round halfway.
    _slide = engine::Tweens::DOLocalMoveY(transform(), y, SPEED_ANIMATON);
    _slideOpens = opening;
    if (whenDone) _slide->OnComplete(std::move(whenDone));
}

void DialogWindow::CustomizeForFreeCategory() { SetCoinIconShown(false); }

void DialogWindow::CustomizeForHitOfferCategory() { SetCoinIconShown(true); }

void DialogWindow::CustomizeForCategoryWithDiscount() { SetCoinIconShown(true); }

// The icon keeps whatever the last offer left.
void DialogWindow::CustomizeForDefaultCategory() {}

void DialogWindow::SetCoinIconShown(bool shown) {
    if (engine::GameObject* icon = IconCoinOnButton.get()) icon->SetActive(shown);
}

// ---- slots -------------------------------------------------------------------------------

void DialogWindow::SetUpSlot(size_t slot, const Category& category, std::u16string_view titleKey) {
    // The price goes in before the key is set, so a text refreshed by the new key already has its
    // parameter.
    if (TextLocalization* caption = At(TextLocalizationButton, slot))
        caption->ParamsForReplace = {engine::Utf8To16(std::to_string(category.Price))};
    if (TextLocalization* title = At(TextLocalizationDialogTitle, slot)) title->Key(std::u16string(titleKey));
    if (TextLocalization* caption = At(TextLocalizationButton, slot)) caption->Key(std::u16string(BUTTON_KEY));
}

void DialogWindow::CheckFieldName() {
    const GameControllerStartScene* controller = _gameControllerStartScene.get();
    if (!controller || !_categoryTranslatableField) return;
    const auto& closed = controller->closedCategories;
    // The slot is the position in closedCategories, not the row in kSlotTable. If the category at
    // position 3 has the folder u"Music" and the current entry is named u"Музыка", title 3 and
    // caption 3 are filled, with the title key u"music", and shown.
    for (size_t i = 0; i < closed.size(); ++i) {
        const auto& category = closed[i];
        const auto row = category ? RowFor(category->NamePictureForLevels) : std::nullopt;
        if (!row || row->name != _categoryTranslatableField->Name) continue;
        if (i >= SLOT_COUNT) {
            engine::Log::Error("The offer dialog has " + std::to_string(SLOT_COUNT) +
                               " slots; the locked category at position " + std::to_string(i) + " gets no title");
            continue;
        }
        SetUpSlot(i, *category, row->titleKey);
        for (TextLocalization* text : {At(TextLocalizationDialogTitle, i), At(TextLocalizationButton, i)}) {
            if (!text) continue;
            text->gameObject()->SetActive(true);
            // A slot shown for the first time has not localised itself yet.
            text->Localize();
        }
    }
}

void DialogWindow::CheckStartFieldName() {
    const GameControllerStartScene* controller = _gameControllerStartScene.get();
    if (!controller) return;
    const auto& closed = controller->closedCategories;
    // Positions from ten on are passed over without a message. Slots are only given their price
    // and keys here, not activated, so hidden ones stay hidden.
    for (size_t i = 0; i < closed.size() && i < SLOT_COUNT; ++i) {
        const auto row = closed[i] ? RowFor(closed[i]->NamePictureForLevels) : std::nullopt;
        if (row) SetUpSlot(i, *closed[i], row->titleKey);
    }
}

void DialogWindow::OnChangeLocalization() { CheckStartFieldName(); }

// ---- buying ------------------------------------------------------------------------------

void DialogWindow::ClickOnBuyCategory() {
    // A tap on the button of a dialog on its way out, after its offer was closed.
    if (!_currentCategory) return;
    // Every kind of price other than WATCH_AD goes through the confirmation, and no coins are
    // taken until BuyingProcess runs.
    if (_currentCategory->TypeOfPrice != ConstantsManager::TypeOfPrice::WATCH_AD) {
        if (GameControllerStartScene* controller = _gameControllerStartScene.get()) controller->ShowPopupLoadPack();
        return;
    }
    // Nothing unlocks an advert offer here: the tap is only reported.
    AnalyticsEvents::SendEvent(ConstantsManager::OpenWithDiscountCategory);
    if (!buyLevel) SetCoinIconShown(false);
}

void DialogWindow::BuyingProcess() {
    GameControllerStartScene* controller = _gameControllerStartScene.get();
    DataManager* data = Data();
    if (!controller || !data) return;
    PopupHost::HidePopup(controller->PopupForLoadPack.get());
    // Held here: closing the dialog below clears the offer.
    const std::shared_ptr<Category> category = _currentCategory;
    // A second confirmation, or one after the offer was closed, finds no offer and pays nothing.
    if (!category || category->CategoryState == StateOfCategories::OPENED) return;

    // Tested before the payment, so that no coins are spent on a download that cannot start. The
    // value is the one Update read last.
    if (!isConnected) {
        HideAnimForPopup();
        // The fade panel is handed over to the warning, so that it no longer carries the close
        // action of the dialog that is sliding out.
        if (PopupHost* fade = controller->Fade())
            fade->Rebind(PopupHost::Call(controller, &GameControllerStartScene::HideWarnigInternetConnection));
        PopupHost::ShowPopup(controller->PopupForInternetConnection.get());
        return;
    }
    // The flag keeps a category from being paid for twice. At a price of 300 the first
    // confirmation takes 300 and sets it; if the download then fails, the next one skips this
    // block and only downloads again.
    if (!category->CategorPurchased) {
        buyLevel = data->BuyForCoins(category->Price);
        if (!buyLevel) {
            // The dialog stays open and the flag unset, so the player can confirm again later.
            controller->ShowAlertNotEnoughMoney();
            return;
        }
        category->CategorPurchased = true;
    }
    // Paid now or on an earlier confirmation whose download did not finish: either way the dialog
    // closes the same way, the fade panel with it.
    lang = LocalizationManager::Localization();
    GetImageList(category->NamePictureForLevels, lang, category);
    controller->UpdatePlayerCoins();
    controller->HideDialogWindowCategory();
    // Saving comes last, after the coins are taken and the purchase is marked.
    data->SaveGameState();
}
