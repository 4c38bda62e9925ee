#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tools/content/IconSet.h"

// Icons by Iconify id ("noto:dog-face", "flag:fr-4x3") from the installed @iconify-json packages: the set
// with prefix P is <folder>/P/icons.json, read when first asked for. Safe to use from several threads.
class IconLibrary {
public:
    // The packages installed beside the content tools' package.json.
    static std::filesystem::path DefaultFolder();

    explicit IconLibrary(std::filesystem::path folder = DefaultFolder());

    // Splits "prefix:name"; nullopt for an id without both parts or with a prefix that is not a plain
    // package name (lower-case letters, digits and hyphens), so an id can never name another file.
    static std::optional<std::pair<std::string, std::string>> SplitId(std::string_view id);

    // The icon's SVG document; nullopt with *error saying why (bad id, set missing, no such icon).
    std::optional<std::string> Svg(std::string_view id, std::string* error = nullptr);
    bool Has(std::string_view id) { return Svg(id).has_value(); }
    // The package file of a prefix, for dependency lists and messages.
    std::filesystem::path FileOf(std::string_view prefix) const;

private:
    std::filesystem::path _folder = {};
    std::mutex _mutex = {};
    // A set that failed to load stays null, with its reason, so it is read once.
    std::map<std::string, std::shared_ptr<const IconSet>, std::less<>> _sets = {};
    std::map<std::string, std::string, std::less<>> _loadErrors = {};
};
