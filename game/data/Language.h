#pragma once
#include "game/data/LanguageId.h"

#include <string>

// A language the player can choose: its flag picture, its label and its number.
class Language {
public:
    // The flag is the resource "Images/LanguagesIcons/" followed by this name.
    std::u16string FullIconName;
    std::u16string EnglishFullName;
    LanguageId SystemAnalog = LanguageId::Afrikaans;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("FullIconName", r.FullIconName...);
        v("EnglishFullName", r.EnglishFullName...);
        v("SystemAnalog", r.SystemAnalog...);
    }
};
