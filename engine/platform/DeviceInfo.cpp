/*
 * Answers questions about the device from overrides first and from the system second, with the
 * state kept in one mutex-guarded object. The identifier comes from a file in the data folder, or
 * is generated and stored there, and is then cached together with the folder it belongs to.
 * Language lookups reduce names and locale strings to indexes into one name table. The parsing
 * helpers take no lock, so they can be called while it is held.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SecureRandom.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Indexed by number.
constexpr std::array<std::string_view, 43> kLanguageNames{
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian",  // 0-4
    "Catalan", "Chinese", "Czech", "Danish", "Dutch",  // 5-9
    "English", "Estonian", "Faroese", "Finnish", "French",  // 10-14
    "German", "Greek", "Hebrew", "Hungarian", "Icelandic",  // 15-19
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian",  // 20-24
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian",  // 25-29
    "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish",  // 30-34
    "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",  // 35-39
    "ChineseSimplified", "ChineseTraditional", "Unknown",  // 40-42
};

// These three are positions in kLanguageNames and must move with it; LanguageFromLocale uses them
// to split Chinese by script.
constexpr int kChinese = 6;
constexpr int kChineseSimplified = 40;
constexpr int kChineseTraditional = 41;

// ISO 639 codes (with the old ones some systems still report) to the numbering.
constexpr std::pair<std::string_view, int> kLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},  {"da", 8},
    {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17},
    {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24},
    {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"mo", 29}, {"ru", 30},
    {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36},
    {"tr", 37}, {"uk", 38}, {"vi", 39}};

// Written as two hex digits per byte, so an id is 32 characters long.
constexpr size_t kIdBytes = 16;

// The mutex guards every field except reachable, which is atomic so that network checks need no
// lock.
struct DeviceState {
    std::mutex mutex;
    std::optional<int> languageOverride;
    std::vector<std::string> preferredLocales;
    std::string idOverride;
    std::string cachedId;
    // The folder cachedId was read for; a different data folder makes the cached id stale.
    std::filesystem::path cachedIdFolder;
    std::atomic<bool> reachable{true};
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Changes A to Z only and ignores the C locale, so codes compare the same under any system
// language.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// Uppercase digits are refused too, because NewId writes lowercase only.
bool IsId(std::string_view text) {
    if (text.size() != kIdBytes * 2) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewId() {
    std::array<uint8_t, kIdBytes> bytes{};
    SecureRandom::Fill(bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (const uint8_t b : bytes) {
        // High half first: byte 0xA7 gives 10 and 7, written as "a7".
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 0xF]);
    }
    return id;
}

// Removes the newline that ReadOrCreateId writes after the id, which would otherwise fail the
// length check in IsId.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Returns an id in every case: a missing, unreadable or malformed file leads to a new one, which
// replaces the file's content where it can be written.
std::string ReadOrCreateId(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "device-id";
    if (const std::optional<std::string> stored = FileIo::ReadText(file)) {
        if (const std::string_view id = Trim(*stored); IsId(id)) return std::string(id);
        Log::Info("DeviceInfo: the device id in " + file.string() + " is malformed; making a new one");
    }
    const std::string id = NewId();
    std::string error;
    // The folder must exist before the temporary file can be made in it. Whichever step fails
    // first fills error, and the new id is still returned.
    if (!DataFolder::Ensure(&error) || !FileIo::WriteAtomically(file, id + "\n", &error))
        Log::Error("DeviceInfo: cannot keep the device id (" + error + "); it lasts for this run only");
    return id;
}

} // namespace

std::string DeviceInfo::UniqueIdentifier() {
    DeviceState& s = State();
    // Held across the file access, so two threads asking at once cannot each generate an id and
    // return different ones.
    std::lock_guard lock(s.mutex);
    if (!s.idOverride.empty()) return s.idOverride;
    const std::filesystem::path folder = DataFolder::Path();
    // Reads the file again only when nothing is cached or the data folder has changed. An id that
    // could not be stored is cached as well, which keeps it stable while the folder stays the
    // same.
    if (s.cachedId.empty() || s.cachedIdFolder != folder) {
        s.cachedId = ReadOrCreateId(folder);
        s.cachedIdFolder = folder;
    }
    return s.cachedId;
}

void DeviceInfo::SetUniqueIdentifierOverride(std::string id) {
    std::lock_guard lock(State().mutex);
    State().idOverride = std::move(id);
}

int DeviceInfo::SystemLanguage() {
    DeviceState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.languageOverride) return *s.languageOverride;
        // Locales that name no known language are passed over, unlike the environment variables
        // below, where the first one set is final: LC_ALL=C gives Unknown even if LANG names
        // German.
        for (const std::string& locale : s.preferredLocales)
            if (const int language = LanguageFromLocale(locale); language != kLanguageUnknown) return language;
    }
    // POSIX order: the first of these that is set decides.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageFromLocale(value);
    return kLanguageUnknown;
}

bool DeviceInfo::SetSystemLanguageOverride(std::string_view nameOrLocale) {
    std::optional<int> language;
    if (!nameOrLocale.empty()) {
        // Names are tried before locales, so "German" gives 15 from the name table and "de_DE"
        // gives 15 from its code.
        int found = LanguageFromName(nameOrLocale);
        if (found < 0) found = LanguageFromLocale(nameOrLocale);
        // Unknown is itself a valid name, number 42, so asking for it by name is accepted while
        // text that merely fails to match is refused.
        if (found == kLanguageUnknown && Lower(nameOrLocale) != "unknown") return false;
        language = found;
    }
    // Reached with language still empty when the input was empty, and storing that clears the
    // override.
    std::lock_guard lock(State().mutex);
    State().languageOverride = language;
    return true;
}

void DeviceInfo::SetPreferredLocales(std::vector<std::string> locales) {
    std::lock_guard lock(State().mutex);
    State().preferredLocales = std::move(locales);
}

bool DeviceInfo::IsNetworkReachable() { return State().reachable.load(); }
void DeviceInfo::SetNetworkReachable(bool reachable) { State().reachable.store(reachable); }

void DeviceInfo::ResetOverrides() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.languageOverride.reset();
    s.preferredLocales.clear();
    s.idOverride.clear();
    // Dropping the cached id as well as the override makes the next request go back to the file.
    s.cachedId.clear();
    s.cachedIdFolder.clear();
    s.reachable.store(true);
}

int DeviceInfo::LanguageFromLocale(std::string_view locale) {
    // "ll[_-]Script[_-]RR.codeset@modifier": the codeset and modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs at least once, so even an empty locale yields one empty part and parts[0] below exists.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    int language = kLanguageUnknown;
    // Codes are unique in the table, so at most one entry matches although the loop does not stop
    // early.
    for (const auto& [code, number] : kLanguageCodes)
        if (parts[0] == code) language = number;
    if (language != kChinese) return language;
    // The first script or region that decides wins: "zh-Hant-TW" gives 41 at "hant", "zh_CN.UTF-8"
    // gives 40 at "cn", and plain "zh" stays 6. With a script before the region, "zh-Hans-HK" is
    // simplified.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "hans" || part == "cn" || part == "sg") return kChineseSimplified;
        if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return kChineseTraditional;
    }
    return kChinese;
}

int DeviceInfo::LanguageFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (Lower(kLanguageNames[i]) == lower) return static_cast<int>(i);
    // Kept apart from 42, which is the proper result for the name "Unknown".
    return -1;
}

// The view points into string literals, so it stays valid for the whole run.
std::string_view DeviceInfo::LanguageName(int language) {
    if (language < 0 || static_cast<size_t>(language) >= kLanguageNames.size()) return {};
    return kLanguageNames[static_cast<size_t>(language)];
}

} // namespace engine
