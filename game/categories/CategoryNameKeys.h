#pragma once
#include <memory>
#include <optional>
#include <string_view>

class Category;
class CategoryTranslatableField;
class DataManager;

// A category's shown name: its name entry, and the localisation key of its title, chosen by the
// stored name (the names are keys in every language; the shown title comes from the localisation
// tables). The tiles and the details panel share these rules.
class CategoryNameKeys {
public:
    // The key of one of the ten stored names; nothing for any other name.
    static std::optional<std::u16string_view> KeyFor(std::u16string_view storedName);

    // The name entry for the current language, else the English one, else the category's first
    // entry, so that a category the tables do not translate still gets a title and a picture.
    // Null only when the category has no entry at all.
    static std::shared_ptr<const CategoryTranslatableField> EntryFor(const Category& category, const DataManager* data);
};
