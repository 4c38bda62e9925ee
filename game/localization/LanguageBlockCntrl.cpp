/*
 * Shows one language as a name and an icon, and opens or closes the list of languages on offer.
 * Start takes the languages from the game data, shows the stored one and then fills the list.
 * SetOneLanguage changes only the display, while SaveLanguage switches the localization and
 * records the choice in the game data; neither calls the other, so a complete change of language
 * takes both.
 */
#include "game/localization/LanguageBlockCntrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/Language.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/localization/LocalizationManager.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/ClickInterceptorBehavior.h"

void LanguageBlockCntrl::Start() {
    RequireWired(*this, {{"BlockWithOneLanguage", BlockWithOneLanguage},
                         {"ManyLanguagesCntrl", ManyLanguagesCntrl},
                         {"ClickInterceptor", ClickInterceptor}});
    dataManager = DataManager::I();
    if (DataManager* data = Data(); data && data->GameData) _languages = data->GameData->Languages;
    // Must follow the filling of _languages, which it searches; with an empty list the block keeps
    // what it already shows.
    CheckStartLanguage();
    if (BlockWithManyLanguagesCntrl* list = ManyLanguagesCntrl.get()) list->SetLanguages(_languages);
}

// Falls back to the singleton when the reference taken in Start is empty. The result can still be
// null, so callers check it.
DataManager* LanguageBlockCntrl::Data() const {
    if (DataManager* data = dataManager.get()) return data;
    return DataManager::I();
}

void LanguageBlockCntrl::CheckStartLanguage() {
    const std::string stored = engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY);
    // The loop does not stop at a match, so if two languages share an id name the later one stays
    // on display. A match also saves the game state, through SetOneLanguage.
    for (const auto& language : _languages)
        if (language && LanguageIdName(language->SystemAnalog) == stored) SetOneLanguage(language);
}

void LanguageBlockCntrl::ClickOnBlockOneLanguage() {
    if (ClickInterceptorBehavior* interceptor = ClickInterceptor.get()) {
        interceptor->gameObject()->SetActive(true);
        interceptor->ShowClickInterceptor(transform());
        interceptor->transform()->SetAsFirstSibling();
    }
    if (BlockWithManyLanguagesCntrl* list = ManyLanguagesCntrl.get()) list->Show();
}

void LanguageBlockCntrl::SetOneLanguage(const std::shared_ptr<Language>& language) {
    if (!language) return;
    if (engine::GameObject* block = BlockWithOneLanguage.get()) {
        if (auto* text = block->GetComponentInChildren<engine::Text>(true)) text->SetText(language->EnglishFullName);
        if (engine::Transform* icon = block->transform()->Find("Icon"))
            if (auto* image = icon->gameObject()->GetComponent<engine::Image>())
                image->SetSprite(LoadIcon(language->FullIconName));
    }
    if (DataManager* data = Data()) data->SaveGameState();
}

void LanguageBlockCntrl::SaveLanguage(const std::shared_ptr<Language>& language) {
    if (!language) return;
    // Runs before the data check, so the localization is switched even when there is no game data
    // to record the choice in.
    LocalizationManager::Localization(engine::Utf8To16(std::string(LanguageIdName(language->SystemAnalog))));
    DataManager* data = Data();
    if (!data || !data->GameData) return;
    // Has to be set before the save below, so that the saved state can include the new language.
    data->GameData->CurrentLanguage = language;
    data->SaveGameState();
}

void LanguageBlockCntrl::HideLanguageList() {
    if (BlockWithManyLanguagesCntrl* list = ManyLanguagesCntrl.get()) list->Hide();
    if (ClickInterceptorBehavior* interceptor = ClickInterceptor.get()) interceptor->HideClickInterceptor();
}

// Gives null for a refused name, which SetOneLanguage hands on to the image. The test for two dots
// applies anywhere in the name, so "a..b" is refused as well as "a/b".
std::shared_ptr<engine::Sprite> LanguageBlockCntrl::LoadIcon(std::u16string_view fullIconName) {
    // The name comes from the saved state: a path in it must not reach another resource.
    if (fullIconName.empty() || fullIconName.find_first_of(u"/\\") != std::u16string_view::npos ||
        fullIconName.find(u"..") != std::u16string_view::npos)
        return nullptr;
    return engine::Sprite::Load(engine::Utf16To8(std::u16string(ICON_FOLDER) + std::u16string(fullIconName)));
}
