#pragma once
#include "game/data/Level.h"

#include <cstddef>
#include <memory>
#include <string>

// A level's words cannot be changed in place; a test that needs another word gives the level a new list
// with a new record in that place.
inline void SetLevelWord(Level& level, std::size_t index, const std::u16string& word) {
    auto fields = level.TranslatableFields.All();
    auto changed = std::make_shared<LevelTranslatableField>(*fields.at(index));
    changed->Word = word;
    fields[index] = std::move(changed);
    level.TranslatableFields = std::move(fields);
}

inline void SetLevelWord(Level& level, LanguageId language, const std::u16string& word) {
    for (std::size_t i = 0; i < level.TranslatableFields.size(); ++i)
        if (level.TranslatableFields[i] && level.TranslatableFields[i]->SystemAnalog == language) SetLevelWord(level, i, word);
}
