#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Facts about the device: a unique identifier, the system language and network reachability. Tests and
// the command line override them; the window backend supplies the preferred locales.
class DeviceInfo {
public:
    // The system-language numbering (English 10, Russian 30, ..., Unknown 42).
    static constexpr int kLanguageEnglish = 10;
    static constexpr int kLanguageUnknown = 42;

    // A random 128-bit id as 32 lowercase hex digits, kept in the data folder's "device-id" file: made
    // on first use and read back after. When the file cannot be written the id lasts for this run only.
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifierOverride(std::string id);

    // The system language as a number: the override, else the first preferred locale that names a known
    // language, else the LC_ALL, LC_MESSAGES or LANG environment variable, else Unknown.
    static int SystemLanguage();
    // Accepts a language name ("German", any case) or a locale ("de_DE.UTF-8"); empty clears it.
    // False, leaving the override as it was, when neither is recognised.
    static bool SetSystemLanguageOverride(std::string_view nameOrLocale);
    // Locales such as "de-DE" or "pt_BR", most preferred first.
    static void SetPreferredLocales(std::vector<std::string> locales);

    static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);

    // Back to the device's own facts (and the id re-read from the data folder on next use).
    static void ResetOverrides();

    // The language a locale names ("de_DE.UTF-8", "de-DE", "ru", "zh-Hant-TW"); Unknown for "C" or others.
    static int LanguageFromLocale(std::string_view locale);
    // The number of a language name, compared without regard to ASCII case; -1 when there is none.
    static int LanguageFromName(std::string_view name);
    // The name of a language number ("German"); empty when out of range.
    static std::string_view LanguageName(int language);
};

} // namespace engine
