/*
 * Ties one list entry to its language and, on a tap, applies that language to the game. Awake
 * finds the block by its tag and the setter fills in name and flag. ChangeLanguage hands the
 * language to the block first, then resets, reloads and saves the player data.
 */
#include "game/localization/LanguageCntrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/data/Language.h"
#include "game/localization/LanguageBlockCntrl.h"
#include "game/shell/RequireWired.h"

void LanguageCntrl::Awake() {
    if (engine::GameObject* block = engine::GameObject::FindWithTag(BLOCK_TAG))
        _languageBlockCntrl = block->GetComponent<LanguageBlockCntrl>();
}

void LanguageCntrl::Start() {
    dataManager = DataManager::I();
    RequireWired(*this, {{"Icon", Icon}, {"Text", Text}});
}

void LanguageCntrl::CurLanguage(std::shared_ptr<Language> language) {
    _curLanguage = std::move(language);
    // A null language clears the entry's choice but leaves the name and flag already on display.
    if (!_curLanguage) return;
    // Named after its language, so that a path finds it among entries made from one template.
    gameObject()->SetName("Language_" + engine::Utf16To8(_curLanguage->EnglishFullName));
    if (engine::Text* text = Text.get()) text->SetText(_curLanguage->EnglishFullName);
    if (engine::Image* icon = Icon.get())
        icon->SetSprite(LanguageBlockCntrl::LoadIcon(_curLanguage->FullIconName));
}

void LanguageCntrl::ChangeLanguage() {
    if (!_curLanguage) return;
    // Held here: the steps below may replace the entry's language list.
    const std::shared_ptr<Language> language = _curLanguage;
    if (LanguageBlockCntrl* block = _languageBlockCntrl.get()) {
        block->SetOneLanguage(language);
        block->SaveLanguage(language);
        block->HideLanguageList();
    }
    // A tap that comes before Start finds no cached manager, so the singleton is asked instead.
    DataManager* data = dataManager ? dataManager.get() : DataManager::I();
    if (!data) return;
    data->CleanAllLastLevelsInCategeroies();
    data->ReloadAlphabet();
    data->SaveGameState();
}
