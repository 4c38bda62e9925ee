/*
 * Finds a category's current and completed levels by scanning Levels afresh on each call; nothing
 * is cached, so a changed IsCompleted shows in the next answer. The three GetIndexOfCurrentLevel
 * variants share FirstUncompletedIndex and differ only in their answer when no open level is left.
 * Their result alone does not tell whether a level is open: 0 can mean the first level or a
 * finished category.
 */
#include "game/data/Category.h"

#include "game/data/CurrentLanguageField.h"

#include <cstddef>

// Empty list slots are passed over by every lookup: they are neither current nor completed.
namespace {

bool IsCompletedLevel(const std::shared_ptr<Level>& level) { return level && level->IsCompleted; }
bool IsOpenLevel(const std::shared_ptr<Level>& level) { return level && !level->IsCompleted; }

} // namespace

int Category::FirstUncompletedIndex() const {
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (IsOpenLevel(Levels[i])) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Level> Category::GetCurrentLevel() const {
    const int index = FirstUncompletedIndex();
    return index < 0 ? nullptr : Levels[static_cast<std::size_t>(index)];
}

// With all levels completed, 100 levels give 0 and 101 give 100. An empty list gives 0 too, so
// check the list before using the result as an index.
int Category::GetIndexOfCurrentLevel() const {
    const int index = FirstUncompletedIndex();
    if (index >= 0) return index;
    return Levels.size() > 100 ? 100 : 0;
}

int Category::GetIndexOfCurrentLevelTwo() const {
    const int index = FirstUncompletedIndex();
    if (index >= 0) return index;
    return Levels.size() >= 100 ? 100 : 0;
}

int Category::GetIndexOfCurrentLevelThree() const {
    const int index = FirstUncompletedIndex();
    if (index >= 0) return index;
    return Levels.size() > 100 ? 101 : 0;
}

std::shared_ptr<Level> Category::GetLevelForTutorial() const {
    for (const auto& level : Levels) {
        // These checks come before the word is read, since a level may have no fields or an empty
        // first one.
        if (!level || level->TranslatableFields.empty() || !level->TranslatableFields[0]) continue;
        if (level->TranslatableFields[0]->Word == u"Кот") return level;
    }
    return nullptr;
}

// Gaps do not end the scan: with levels 1 and 4 completed the result is 4. A completed level 0 is
// not looked at.
int Category::GetIndexCompletedLevelForTutorialCategory() const {
    int highest = 0;
    for (std::size_t i = 1; i < Levels.size(); ++i)
        if (IsCompletedLevel(Levels[i])) highest = static_cast<int>(i);
    return highest;
}

// A result of 0 stands both for no completed level and for the first one alone.
int Category::GetIndexCompletedLevelOtherCategories() const {
    int highest = 0;
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (IsCompletedLevel(Levels[i])) highest = static_cast<int>(i);
    return highest;
}

std::shared_ptr<Level> Category::GetCurrentLevelCompleted() const {
    for (const auto& level : Levels)
        if (IsCompletedLevel(level)) return level;
    return nullptr;
}

std::shared_ptr<const CategoryTranslatableField> Category::GetCurrentTranslatableField() const {
    return SelectCurrentLanguageField(TranslatableFields);
}

std::u16string Category::ToString() const {
    std::u16string text = u"base.ToString() = GameData+Category; TranslatableFields[0].Name = ";
    // A category without names prints an empty key rather than failing.
    if (!TranslatableFields.empty() && TranslatableFields[0]) text += TranslatableFields[0]->Name;
    return text;
}
