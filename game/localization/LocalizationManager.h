#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/localization/CSVReader.h"
#include "game/localization/CallbackList.h"
#include "game/shell/MonoSingleton.h"

namespace engine {
class Sprite;
}

// The current language, its text table and the language-change notification. All of it is
// class-wide, so texts stay available in every scene once a table is loaded; the scene object only
// picks the start language when it is created.
class LocalizationManager : public MonoSingleton<LocalizationManager> {
public:
    using Table = std::unordered_map<std::u16string, std::u16string>;

    static const char* ClassName() { return "LocalizationManager"; }

    static constexpr std::u16string_view DefaultLocalizationName = u"English";
    static constexpr std::u16string_view LocalizationPath = u"Localization/";
    static constexpr std::u16string_view EmptyKeyText = u"[EMPTY]";
    // {0} is the key.
    static constexpr std::u16string_view ErrorKeyText = u"[ERROR KEY {0}]";

    // Runs every handler, in the order added, after each write of Localization.
    inline static CallbackList OnChangeLocalization{};

    // The manager object set when it was created; null before that and once it is destroyed.
    // Unlike MonoSingleton::I it never creates one.
    static LocalizationManager* I() { return _instance.get(); }

    // The current language name ("English", "Russian", ...).
    static const std::u16string& Localization() { return _localization; }
    // Makes `name` the current language: loads its table, stores the name under "localization" and
    // notifies every handler. A language without a table ends in English instead.
    static void Localization(std::u16string_view name);

    // LocalizationPath + the current language.
    static std::u16string LocalizationFilePath();

    // The text of `key` in the current language, else a marker text.
    static std::u16string GetTextByKey(std::u16string_view key);
    // The text of `key` from the English file, read afresh on every call, else a marker text.
    static std::u16string GetDefaultLanguageTextByKey(std::u16string_view key);
    // "[ERROR KEY {0}]" with the key filled in.
    static std::u16string ErrorKeyTextFor(std::u16string_view key);

    // The picture "Localization/Images/<language>/<nameFile>"; null when missing. No English fallback.
    static std::shared_ptr<engine::Sprite> GetSprite(std::u16string_view nameFile);
    // The sound file "Localization/Audio/<language>/<nameFile>", else
    // "Localization/English/Audio/<nameFile>"; an empty path when neither exists.
    static std::filesystem::path GetAudioClip(std::u16string_view nameFile);

    // The keys of the current table, in no particular order; empty when none is loaded.
    static std::vector<std::u16string> GetLocalizations();
    // The current language's table read from its file; null when missing. A missing table of a
    // language other than English switches the game to English first.
    static std::optional<Table> LoadLocalizeFileHelper();
    // The table read from "Localization/" + localeDefault; null when missing.
    static std::optional<Table> LoadDefaultLocalizeFileHelper(std::u16string_view localeDefault);
    // The keys of the current language's file read afresh; null when the file is missing.
    static std::optional<std::vector<std::u16string>> GetLocalizationKeys();

    // Key column 0, text the row's first non-empty cell after it; the header row and rows without
    // a key or text give nothing, and the first row of a repeated key wins (the repeat is logged).
    static Table ParseLocalizeFile(const CSVReader::Grid& grid);
    static std::u16string GetTextByKeyWithLocalize(std::u16string_view key, std::u16string_view localize,
                                                   bool needDefaultValue);
    static std::shared_ptr<engine::Sprite> GetSpriteByName(std::u16string_view nameFile,
                                                           std::u16string_view localize);

    // Writes Localization with the start language.
    void Initialize();
    // The start language: the stored choice after the first start, else the device language.
    static std::u16string GetLocalization();
    // Stores the name under "localization".
    static void SetLocalization(std::u16string_view localize);

protected:
    void Awake() override;

private:
    static std::optional<Table> ReadTable(std::u16string_view language);
    static void ResetClassState();
    static const bool _registered;

    inline static engine::Ref<LocalizationManager> _instance{};
    inline static std::u16string _localization{DefaultLocalizationName};
    inline static std::optional<Table> localizationLibrary{};
    // Counts writes of Localization, so a write that a nested one (the English fallback) superseded
    // can tell and stop.
    inline static std::uint64_t _writeCount = 0;
};
