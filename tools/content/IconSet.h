#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One icon set in Iconify's JSON form (icons.json of an @iconify-json package): every icon's SVG body
// with its box, and aliases that name a parent icon and may flip or turn it.
class IconSet {
public:
    // The set of that file; nullopt (with *error saying why) when it is missing or not an icon set.
    static std::optional<IconSet> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // The same from the JSON text itself.
    static std::optional<IconSet> Parse(std::string_view json, std::string* error = nullptr);

    const std::string& Prefix() const { return _prefix; }
    // Icons and aliases alike.
    bool Has(std::string_view name) const;
    // A standalone SVG document of the icon, aliases resolved and transformations applied; nullopt when
    // the set has no such icon or its aliases loop.
    std::optional<std::string> Svg(std::string_view name) const;

private:
    // The icon fields that aliases may override; unset ones fall back to the parent, then the set.
    struct Entry {
        std::string parent;  // empty for an icon
        std::string body;    // icons only
        std::optional<double> left, top, width, height;
        int rotate = 0;
        bool hFlip = false;
        bool vFlip = false;
    };

    std::string _prefix = {};
    double _width = 16;
    double _height = 16;
    std::map<std::string, Entry, std::less<>> _entries = {};
};
