#pragma once
#include "game/data/LanguageId.h"

#include <string>

// A level's word in one language.
class LevelTranslatableField {
public:
    // Carried with the content; nothing reads it.
    int LevelId = 0;
    std::u16string Word;
    LanguageId SystemAnalog = LanguageId::Afrikaans;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("LevelId", r.LevelId...);
        v("Word", r.Word...);
        v("SystemAnalog", r.SystemAnalog...);
    }
};
