/*
 * Holds the two lookups behind a category's shown name: a fixed table from stored Russian names to
 * localisation keys, and the choice of name entry with its fallback.
 */
#include "game/categories/CategoryNameKeys.h"

#include <array>
#include <utility>

#include "game/data/Category.h"
#include "game/data/DataManager.h"

namespace {

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 10> kKeys{{
    {u"Животные", u"animals"},
    {u"Спорт", u"sport"},
    {u"Еда", u"food"},
    {u"Природа", u"nature"},
    {u"Города", u"cities"},
    {u"Литература", u"literature"},
    {u"Личности", u"personalities"},
    {u"Музыка", u"music"},
    {u"Флаги", u"flags"},
    {u"Фильмы", u"films"},
}};

} // namespace

std::optional<std::u16string_view> CategoryNameKeys::KeyFor(std::u16string_view storedName) {
    // The match is exact, case included: u"Спорт" gives u"sport", but u"спорт" gives nothing.
    for (const auto& [name, key] : kKeys)
        if (name == storedName) return key;
    return std::nullopt;
}

std::shared_ptr<const CategoryTranslatableField> CategoryNameKeys::EntryFor(const Category& category,
                                                                 const DataManager* data) {
    // Without a data manager the category's own current entry is asked for; a null from either
    // source falls through to the first entry.
    auto entry = data ? data->GetTranslatableFieldOfCategory(category) : category.GetCurrentTranslatableField();
    if (entry) return entry;
    return category.TranslatableFields.empty() ? nullptr : category.TranslatableFields.front();
}
