/*
 * Holds the current language name and its key-to-text table as class-wide state and answers text,
 * picture and sound lookups from them. A language change goes through the Localization setter,
 * which loads the table, stores the name in the player prefs and then notifies the handlers. When
 * the table is missing, the load calls the setter again with English, and the write counter tells
 * the outer call to stop. Text lookups return marker texts instead of failing, so a caller gets
 * something to show.
 */
#include "game/localization/LocalizationManager.h"

#include <initializer_list>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/data/ConstantsManager.h"
#include "game/data/LanguageId.h"

namespace {

constexpr std::u16string_view kImagesFolder = u"Images/";
constexpr std::u16string_view kAudioFolder = u"Audio/";

// What the sound files of the content are made as; other files with the same name are not sounds.
const std::vector<std::string> kAudioExtensions{".ogg", ".wav", ".mp3", ".flac"};

std::u16string Join(std::initializer_list<std::u16string_view> parts) {
    std::u16string out;
    for (std::u16string_view part : parts) out += part;
    return out;
}

// Compares plain integers, so a device value that LanguageId does not list simply matches nothing.
bool IsLanguage(int systemLanguage, std::initializer_list<LanguageId> languages) {
    for (LanguageId language : languages)
        if (systemLanguage == static_cast<int>(language)) return true;
    return false;
}

} // namespace

// The comma expression runs the registration for its side effect and yields true; initialising
// this constant is what registers the reset.
const bool LocalizationManager::_registered =
    (engine::ClassState::Register(&LocalizationManager::ResetClassState), true);

// Returns the class-wide state to its starting values: English without a table, no handlers, a
// zero counter. The name stored in the player prefs is left alone, so a later Initialize can pick
// it up again.
void LocalizationManager::ResetClassState() {
    _instance.reset();
    _localization = std::u16string(DefaultLocalizationName);
    localizationLibrary.reset();
    OnChangeLocalization.Clear();
    _writeCount = 0;
}

void LocalizationManager::Awake() {
    // Set before Initialize, so that a handler run by the start-up write already finds the object
    // through I().
    _instance = this;
    Initialize();
}

void LocalizationManager::Initialize() { Localization(GetLocalization()); }

void LocalizationManager::Localization(std::u16string_view name) {
    // A copy: `name` may point into the current name, which the next line replaces.
    const std::u16string requested(name);
    // Example: a first request for "French" without a file is write 1. The load then calls this
    // function with English as write 2, so the check below sees 2 != 1 and the French write ends
    // without touching the table, the prefs or the handlers.
    const std::uint64_t write = ++_writeCount;
    // Replaced before the load, because LoadLocalizeFileHelper takes the name from this field and
    // not from a parameter.
    _localization = requested;
    std::optional<Table> table = LoadLocalizeFileHelper();
    // The English fallback inside the load has already set, stored and announced English.
    if (_writeCount != write) return;
    // Table and stored name are in place before the handlers run, so a handler that asks for a
    // text gets the new language. When English itself has no file, the table is cleared here and
    // the handlers still run.
    localizationLibrary = std::move(table);
    SetLocalization(requested);
    OnChangeLocalization.Invoke();
}

std::u16string LocalizationManager::LocalizationFilePath() { return Join({LocalizationPath, _localization}); }

std::u16string LocalizationManager::GetLocalization() {
    // The stored name is returned unchecked; if it is empty or has no table, the setter ends in
    // English.
    if (engine::PlayerPrefs::HasKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY))
        return engine::Utf8To16(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY));

    // On the first start the device decides before any stored name is looked at: a Ukrainian
    // device gives "Russian" even if "German" is stored, and a device outside the listed languages
    // gives English. Only French, German and Spanish devices let a stored name win over their own.
    const int system = engine::DeviceInfo::SystemLanguage();
    if (IsLanguage(system, {LanguageId::Russian, LanguageId::Ukrainian, LanguageId::Belarusian})) return u"Russian";
    if (!IsLanguage(system, {LanguageId::French, LanguageId::German, LanguageId::Spanish}))
        return std::u16string(DefaultLocalizationName);
    if (engine::PlayerPrefs::HasKey(ConstantsManager::LOCALIZATION_KEY))
        return engine::Utf8To16(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY));
    return engine::Utf8To16(LanguageIdName(static_cast<LanguageId>(system)));
}

void LocalizationManager::SetLocalization(std::u16string_view localize) {
    engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, engine::Utf16To8(localize));
}

// Shared by the setter, the English lookup and the key listing. It changes no class state, so any
// language can be read without making it the current one.
std::optional<LocalizationManager::Table> LocalizationManager::ReadTable(std::u16string_view language) {
    // A language name never holds a folder separator; a stored value that does is not a language.
    if (language.empty() || language.find_first_of(u"/\\") != std::u16string_view::npos) return std::nullopt;
    const std::string path = engine::Utf16To8(Join({LocalizationPath, language}));
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    return ParseLocalizeFile(CSVReader::SplitCsvGridUtf8(*text, path));
}

std::optional<LocalizationManager::Table> LocalizationManager::LoadLocalizeFileHelper() {
    std::optional<Table> table = ReadTable(_localization);
    // English is returned whether or not it was found. This also ends the recursion, since the
    // nested setter call arrives here with English.
    if (table || _localization == DefaultLocalizationName) return table;
    Localization(DefaultLocalizationName);
    engine::Log::Info("LoadDefaultLng " + engine::Utf16To8(_localization));
    // Null although English may be loaded by now: the nested call has already put its table into
    // localizationLibrary.
    return std::nullopt;
}

std::optional<LocalizationManager::Table> LocalizationManager::LoadDefaultLocalizeFileHelper(
    std::u16string_view localeDefault) {
    return ReadTable(localeDefault);
}

std::optional<std::vector<std::u16string>> LocalizationManager::GetLocalizationKeys() {
    // Goes straight to ReadTable, so a missing file gives null without switching the game to
    // English.
    const std::optional<Table> table = ReadTable(_localization);
    if (!table) return std::nullopt;
    std::vector<std::u16string> keys;
    keys.reserve(table->size());
    for (const auto& entry : *table) keys.push_back(entry.first);
    return keys;
}

std::vector<std::u16string> LocalizationManager::GetLocalizations() {
    std::vector<std::u16string> keys;
    if (!localizationLibrary) return keys;
    keys.reserve(localizationLibrary->size());
    for (const auto& entry : *localizationLibrary) keys.push_back(entry.first);
    return keys;
}

LocalizationManager::Table LocalizationManager::ParseLocalizeFile(const CSVReader::Grid& grid) {
    Table table;
    for (size_t row = 1; row < grid.Rows(); ++row) {
        const std::u16string& key = grid.At(0, row);
        if (key.empty()) continue;
        // A row of "play", "", "Jouer", "x" skips the empty cell, stores "Jouer" and ignores "x".
        for (size_t column = 1; column < grid.Columns(); ++column) {
            const std::u16string& text = grid.At(column, row);
            if (text.empty()) continue;
            // Only an earlier row makes a repeat; further cells of this row (a stray comma or
            // carriage return split the text) are dropped without a second report.
            if (!table.emplace(key, text).second) engine::Log::Error("Key " + engine::Utf16To8(key) + " already exist");
            break;
        }
    }
    return table;
}

std::u16string LocalizationManager::ErrorKeyTextFor(std::u16string_view key) {
    std::u16string text(ErrorKeyText);
    // ErrorKeyText contains {0}, so find succeeds, and 3 is the placeholder's length: "play" gives
    // "[ERROR KEY play]".
    text.replace(text.find(u"{0}"), 3, key);
    return text;
}

std::u16string LocalizationManager::GetTextByKey(std::u16string_view key) {
    return GetTextByKeyWithLocalize(key, _localization, false);
}

std::u16string LocalizationManager::GetDefaultLanguageTextByKey(std::u16string_view key) {
    return GetTextByKeyWithLocalize(key, DefaultLocalizationName, true);
}

// Without needDefaultValue the text comes from the loaded table, and `localize` merely has to be
// non-empty; with it, the English file is read again.
std::u16string LocalizationManager::GetTextByKeyWithLocalize(std::u16string_view key, std::u16string_view localize,
                                                             bool needDefaultValue) {
    if (key.empty() || localize.empty()) return std::u16string(EmptyKeyText);

    // Owns the freshly read table that `table` points into, so it has to live until the text has
    // been copied out.
    std::optional<Table> englishTable;
    const Table* table = nullptr;
    if (needDefaultValue) {
        englishTable = LoadDefaultLocalizeFileHelper(DefaultLocalizationName);
        if (englishTable) table = &*englishTable;
    } else if (localizationLibrary) {
        table = &*localizationLibrary;
    }

    // A missing table is logged with its file; a key missing from a loaded table gives the same
    // marker without a log line.
    if (!table) {
        const std::u16string file = needDefaultValue ? Join({LocalizationPath, DefaultLocalizationName})
                                                     : LocalizationFilePath();
        engine::Log::Error("Error with key \"" + engine::Utf16To8(key) + "\": no text table is loaded (" +
                           engine::Utf16To8(file) + " is missing)");
        return ErrorKeyTextFor(key);
    }
    // The table hashes std::u16string keys only, so the view is copied for the lookup.
    const auto it = table->find(std::u16string(key));
    if (it == table->end()) return ErrorKeyTextFor(key);
    return it->second;
}

std::shared_ptr<engine::Sprite> LocalizationManager::GetSprite(std::u16string_view nameFile) {
    return GetSpriteByName(nameFile, _localization);
}

std::shared_ptr<engine::Sprite> LocalizationManager::GetSpriteByName(std::u16string_view nameFile,
                                                                     std::u16string_view localize) {
    if (nameFile.empty() || localize.empty()) return nullptr;
    return engine::Sprite::Load(engine::Utf16To8(Join({LocalizationPath, kImagesFolder, localize, u"/", nameFile})));
}

std::filesystem::path LocalizationManager::GetAudioClip(std::u16string_view nameFile) {
    if (nameFile.empty()) return {};
    const std::u16string inLanguage = Join({LocalizationPath, kAudioFolder, _localization, u"/", nameFile});
    if (auto file = engine::Resources::FindFile(engine::Utf16To8(inLanguage), kAudioExtensions); !file.empty())
        return file;
    // Language and folder swap places here. For "click" in French the first try is
    // "Localization/Audio/French/click", the second "Localization/English/Audio/click". The two
    // differ for English as well, so both are tried there too.
    const std::u16string inEnglish = Join({LocalizationPath, DefaultLocalizationName, u"/", kAudioFolder, nameFile});
    return engine::Resources::FindFile(engine::Utf16To8(inEnglish), kAudioExtensions);
}
