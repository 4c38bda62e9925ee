/*
 * Finds an icon by its id and returns its SVG text, reading each icon set on first use and keeping
 * it in memory. Svg splits the id, fetches or loads the set under the lock, then draws with the
 * lock released.
 */
#include "tools/content/IconLibrary.h"

IconLibrary::IconLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path IconLibrary::DefaultFolder() { return LUMIVEX_ICON_DIR; }

std::optional<std::pair<std::string, std::string>> IconLibrary::SplitId(std::string_view id) {
    const size_t colon = id.find(':');
    // Both parts need at least one character, so ":dog" and "noto:" are refused. Only the first
    // colon splits: "a:b:c" gives "a" and "b:c".
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= id.size()) return std::nullopt;
    const std::string_view prefix = id.substr(0, colon);
    for (const char c : prefix)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return std::nullopt;
    return std::make_pair(std::string(prefix), std::string(id.substr(colon + 1)));
}

std::filesystem::path IconLibrary::FileOf(std::string_view prefix) const {
    return _folder / std::string(prefix) / "icons.json";
}

std::optional<std::string> IconLibrary::Svg(std::string_view id, std::string* error) {
    const auto parts = SplitId(id);
    if (!parts) {
        if (error) *error = "\"" + std::string(id) + "\" is not an icon id of the form prefix:name";
        return std::nullopt;
    }
    std::shared_ptr<const IconSet> set;
    {
        // The lock is held during the load too, so threads that ask for the same new set wait for
        // one read instead of each starting their own. It also covers the read of _loadErrors
        // below.
        std::lock_guard lock(_mutex);
        auto it = _sets.find(parts->first);
        if (it == _sets.end()) {
            std::string why;
            std::optional<IconSet> loaded = IconSet::Load(FileOf(parts->first), &why);
            std::shared_ptr<const IconSet> value;
            if (loaded) value = std::make_shared<const IconSet>(std::move(*loaded));
            else _loadErrors[parts->first] = why;
            it = _sets.emplace(parts->first, std::move(value)).first;
        }
        // The copied pointer keeps the set alive after the lock is gone, and the set is const, so
        // several threads can draw from it at once.
        set = it->second;
        if (!set) {
            if (error) *error = "the icon set \"" + parts->first + "\" is not installed (" + _loadErrors[parts->first] + ")";
            return std::nullopt;
        }
    }
    std::optional<std::string> svg = set->Svg(parts->second);
    if (!svg && error) *error = "the icon set \"" + parts->first + "\" has no icon \"" + parts->second + "\"";
    return svg;
}
