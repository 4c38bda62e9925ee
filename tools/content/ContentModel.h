#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConstantsManager.h"
#include "game/data/LanguageId.h"
#include "tools/content/Background.h"

// The content tables as the tools read them: every value with the row it came from, so that each
// later check can say where a problem is.
namespace content {

inline constexpr const char* kCategoriesFile = "Tessel - Lumivex - Categories.csv";
inline constexpr const char* kLevelsFile = "Tessel - Lumivex - Levels.csv";
inline constexpr const char* kSettingsFile = "Tessel - Lumivex - Settings.csv";
inline constexpr const char* kPicturesFile = "Tessel - Lumivex - Pictures.csv";

// A text in one language and the column it stands in.
struct Word {
    LanguageId language = LanguageId::Afrikaans;
    std::u16string text = {};
    std::size_t column = 0;
};

struct Level {
    std::size_t row = 0;
    std::u16string category = {};
    std::string picture = {};
    std::vector<Word> words = {};
};

struct Category {
    std::size_t row = 0;
    int id = 0;
    ConstantsManager::StateOfCategories state = ConstantsManager::StateOfCategories::DEFAULT;
    // False when the cell could not be read (already a problem): the checks that need it are skipped.
    bool stateRead = false;
    std::vector<Word> names = {};

    // From the settings table; settingsRow is unset when it has no row for this category.
    std::optional<std::size_t> settingsRow = std::nullopt;
    int price = 0;
    bool priceRead = false;
    ConstantsManager::TypeOfPrice priceType = ConstantsManager::TypeOfPrice::VIRTUAL_CURRENCY;
    std::u16string folder = {};

    // From the picture table; pictureRow is unset when it has no row for this category's folder.
    std::optional<std::size_t> pictureRow = std::nullopt;
    std::size_t pictureColumn = 0;
    std::string picture = {};
    Background background = {};

    // Indices into Model::levels, in table order.
    std::vector<std::size_t> levels = {};
};

struct Language {
    std::size_t row = 0;
    std::u16string fullIconName = {};
    std::u16string englishFullName = {};
    LanguageId id = LanguageId::Afrikaans;
    std::string picture = {};
    std::size_t pictureColumn = 0;
};

// A picture of the game's own (logos, interface icons) under "Images/<folder>/<resource>".
struct Artwork {
    std::size_t row = 0;
    std::string resource = {};
    std::string picture = {};
    std::size_t pictureColumn = 0;
    Background background = {};
    // Logos only: the game's name as drawn under the picture.
    std::u16string title = {};
};

struct Model {
    std::vector<Category> categories = {};
    std::vector<Level> levels = {};
    // The languages of the level table's word columns, and of the category table's name columns.
    std::vector<LanguageId> levelLanguages = {};
    std::vector<LanguageId> categoryLanguages = {};
    std::vector<Language> languages = {};
    int coins = 0;
    std::optional<std::size_t> playerRow = std::nullopt;
    std::vector<Artwork> logos = {};
    std::vector<Artwork> icons = {};

    // The category whose levels carry this name in column 0 (its picture folder); null when none does.
    const Category* CategoryOfFolder(std::u16string_view folder) const;
};

} // namespace content
