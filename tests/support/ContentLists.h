#pragma once
#include "game/data/Level.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Words and category names cannot be changed in place. A test that needs other ones gives the record a new
// list of fresh copies, edited as it likes.
template <class R, class Edit>
void EditList(FrozenList<R>& list, Edit edit) {
    std::vector<std::shared_ptr<R>> records;
    for (const auto& record : list) records.push_back(record ? std::make_shared<R>(*record) : nullptr);
    edit(records);
    list = std::move(records);
}

inline void SetLevelWord(Level& level, std::size_t index, const std::u16string& word) {
    EditList(level.TranslatableFields, [&](auto& fields) { fields.at(index)->Word = word; });
}

inline void SetLevelWord(Level& level, LanguageId language, const std::u16string& word) {
    EditList(level.TranslatableFields, [&](auto& fields) {
        for (const auto& field : fields)
            if (field && field->SystemAnalog == language) field->Word = word;
    });
}
