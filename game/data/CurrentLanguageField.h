#pragma once
#include "game/data/LanguageId.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The stored name of the chosen language ("localization"); empty when none is stored.
std::string StoredLanguageName();

// The field in the language called languageName: the last field whose language has exactly that name;
// when none has, the first English field; else null. Works for any list of records with a SystemAnalog.
template <class List>
typename List::value_type SelectLanguageField(const List& fields, std::string_view languageName) {
    typename List::value_type match;
    for (const auto& field : fields) {
        if (!field) continue;
        const std::string_view name = LanguageIdName(field->SystemAnalog);
        if (!name.empty() && name == languageName) match = field;
    }
    if (match) return match;
    for (const auto& field : fields)
        if (field && field->SystemAnalog == LanguageId::English) return field;
    return nullptr;
}

// The same, for the language stored under "localization".
template <class List>
typename List::value_type SelectCurrentLanguageField(const List& fields) {
    return SelectLanguageField(fields, StoredLanguageName());
}
