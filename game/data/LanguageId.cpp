/*
 * Converts between LanguageId values and their names through one table, where a name's position is
 * the number of its id. Id to name is a bounds-checked index; name to id is a linear search that
 * returns the position found.
 */
#include "game/data/LanguageId.h"

#include <array>
#include <cstddef>

namespace {

// Keep this in the order of LanguageId: a name inserted on one side alone shifts the names of all
// later ids.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",
    "Chinese",   "Czech",      "Danish",     "Dutch",      "English",       "Estonian",
    "Faroese",   "Finnish",    "French",     "German",     "Greek",         "Hebrew",
    "Hungarian", "Icelandic",  "Indonesian", "Italian",    "Japanese",      "Korean",
    "Latvian",   "Lithuanian", "Norwegian",  "Polish",     "Portuguese",    "Romanian",
    "Russian",   "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
    "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

} // namespace

std::string_view LanguageIdName(LanguageId id) {
    const auto index = static_cast<std::int32_t>(id);
    // Any number can be cast to the enumeration, so both ends are checked: 10 gives "English",
    // while -1 and 43 give an empty view.
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<LanguageId> LanguageIdFromName(std::string_view name, bool ignoreCase) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (ignoreCase ? EqualsIgnoringAsciiCase(kNames[i], name) : kNames[i] == name)
            return static_cast<LanguageId>(i);
    }
    return std::nullopt;
}
