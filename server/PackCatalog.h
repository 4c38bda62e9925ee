#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/LanguageId.h"

// Every pack the server answers for, read once at start-up: its number, its picture folder, its levels'
// words in each language of the content, and its picture files, all checked to be there. Nothing in it
// changes afterwards, so request threads share it without locks.
class PackCatalog {
public:
    struct Pack {
        int id = 0;
        std::string folder = {};
        // Relative to the pack folder, in level order: "Nature/Nature_0.jpg".
        std::vector<std::string> pictures = {};
        // One word per level, in level order, by language.
        std::map<LanguageId, std::vector<std::u16string>> words = {};
    };

    // Nullopt, with the reason in *error, when a folder is missing, the tables cannot be read, a pack of
    // the pack-number table has no category or a word, or a picture file is missing.
    static std::optional<PackCatalog> Load(const std::filesystem::path& content, const std::filesystem::path& packs,
                                           std::string* error);

    const std::vector<Pack>& packs() const { return _packs; }
    const std::vector<LanguageId>& languages() const { return _languages; }
    const Pack* FindPack(int id) const;
    bool HasLanguage(LanguageId language) const;
    // The file of a picture named relative to the pack folder; null for anything that is not exactly one
    // of the packs' pictures.
    const std::filesystem::path* FindPicture(std::string_view relative) const;

private:
    std::vector<Pack> _packs = {};
    std::vector<LanguageId> _languages = {};
    std::unordered_map<std::string, std::filesystem::path> _files = {};
};
