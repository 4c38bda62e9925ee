#pragma once
#include "game/data/LanguageId.h"

#include <string>

// A category's name in one language.
class CategoryTranslatableField {
public:
    LanguageId SystemAnalog = LanguageId::Afrikaans;
    // Also the key of the category's pictures and texts.
    std::u16string Name;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("SystemAnalog", r.SystemAnalog...);
        v("Name", r.Name...);
    }
};
