#pragma once
#include <array>
#include <optional>
#include <string_view>

// The numbers by which the pack-list request names a downloadable category's pack, keyed by the
// category's picture folder (NamePictureForLevels). The game sends them and the pack server reads them.
class PackNumbers {
public:
    struct Entry {
        std::string_view folder = {};
        int id = 0;
    };
    static constexpr std::array<Entry, 7> kEntries = {{
        {"Cities", 17},
        {"Personality", 18},
        {"Nature", 19},
        {"Music", 20},
        {"Movies", 21},
        {"Literature", 22},
        {"Flags", 23},
    }};

    // Nullopt for a folder without a pack (the built-in categories).
    static constexpr std::optional<int> IdOf(std::string_view folder) {
        for (const Entry& e : kEntries)
            if (e.folder == folder) return e.id;
        return std::nullopt;
    }
    static constexpr std::optional<std::string_view> FolderOf(int id) {
        for (const Entry& e : kEntries)
            if (e.id == id) return e.folder;
        return std::nullopt;
    }
};
