/*
 * Sets the logo picture once at start, according to the player's language group. Start copies the
 * current language name into `lang` before CheckSystemLanguageForLogo, which passes it to
 * LogoIndex and uses the result as an index into LogoLocal.
 */
#include "game/localization/PreloadManager.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/LanguageId.h"
#include "game/localization/LocalizationManager.h"
#include "game/shell/RequireWired.h"

void PreloadManager::Start() {
    RequireWired(*this, {{"Logo", Logo}, {"LogoLocal (two pictures)", LogoLocal.size() >= 2}});
    dataManager = DataManager::I();
    lang = LocalizationManager::Localization();
    CheckSystemLanguageForLogo();
}

size_t PreloadManager::LogoIndex(std::u16string_view chosenLanguage) {
    bool eastSlavic = false;
    if (!engine::PlayerPrefs::HasKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY)) {
        const int system = engine::DeviceInfo::SystemLanguage();
        eastSlavic = system == static_cast<int>(LanguageId::Russian) || system == static_cast<int>(LanguageId::Ukrainian) ||
                     system == static_cast<int>(LanguageId::Belarusian);
    } else {
        // Compared exactly, case included, with the names LocalizationManager holds.
        eastSlavic = chosenLanguage == u"Russian" || chosenLanguage == u"Ukrainian" || chosenLanguage == u"Belarusian";
    }
    return eastSlavic ? 1 : 0;
}

void PreloadManager::CheckSystemLanguageForLogo() {
    const size_t index = LogoIndex(lang);
    // If the list is too short for the index, the image keeps the picture it already has.
    if (engine::Image* logo = Logo.get(); logo && index < LogoLocal.size()) logo->SetSprite(LogoLocal[index]);
}
