#pragma once
#include <array>
#include <string_view>

// The game's fixed expectations of its content, in one place for the validator and the generators.
namespace content {

// The board has room for this many letters.
inline constexpr std::size_t kMaxLetters = 10;
inline constexpr std::size_t kLevelsPerCategory = 100;
// The tutorial category (Id 0) holds the tutorial level first, then its 100 levels.
inline constexpr int kTutorialCategoryId = 0;
inline constexpr std::u16string_view kTutorialWord = u"Кот";
inline constexpr std::u16string_view kTutorialFolder = u"Animals";
// The offer dialog has a slot for at most this many locked categories.
inline constexpr std::size_t kMaxLockedCategories = 10;

// Level pictures the game carries itself; every other folder is a downloaded pack.
inline constexpr std::array<std::u16string_view, 3> kBuiltInFolders{u"Animals", u"Sport", u"Food"};

// A category by its picture folder: its Russian name (the key in every name field), the localisation
// key of its title and, for a pack, the number the pack server knows it by (0 for a built-in one).
struct FolderRule {
    std::u16string_view folder;
    std::u16string_view russianName;
    std::string_view titleKey;
    int packNumber;
};
inline constexpr std::array<FolderRule, 10> kFolders{{
    {u"Animals", u"Животные", "animals", 0},
    {u"Sport", u"Спорт", "sport", 0},
    {u"Food", u"Еда", "food", 0},
    {u"Nature", u"Природа", "nature", 19},
    {u"Cities", u"Города", "cities", 17},
    {u"Literature", u"Литература", "literature", 22},
    {u"Personality", u"Личности", "personalities", 18},
    {u"Music", u"Музыка", "music", 20},
    {u"Flags", u"Флаги", "flags", 23},
    {u"Movies", u"Фильмы", "films", 21},
}};

inline const FolderRule* RuleOfFolder(std::u16string_view folder) {
    for (const FolderRule& rule : kFolders)
        if (rule.folder == folder) return &rule;
    return nullptr;
}

inline bool IsBuiltInFolder(std::u16string_view folder) {
    for (const std::u16string_view f : kBuiltInFolders)
        if (f == folder) return true;
    return false;
}

// Localisation keys the game's logic asks for itself, beside the category titles above.
inline constexpr std::array<std::string_view, 2> kLogicKeys{"get_category_for_coins_message", "done"};

// The clips the game plays by name, and the mark of its music tracks (at least two of them).
inline constexpr std::array<std::string_view, 8> kClips{"tap",  "hint",  "right_word",  "wrong_word", "open_picture_free",
                                                       "open_picture_coins", "level", "button_click"};
inline constexpr std::string_view kMusicMark = "background_music";
inline constexpr std::size_t kMinMusicTracks = 2;

// The two logos of the loading scene: [0] the default one, [1] the one for Russian, Ukrainian and
// Belarusian, as "Images/Logo/<name>".
inline constexpr std::array<std::string_view, 2> kLogos{"LogoLocal_0", "LogoLocal_1"};

} // namespace content
