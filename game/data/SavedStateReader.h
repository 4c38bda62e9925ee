#pragma once
#include "game/data/GameData.h"

#include <string_view>

// Reads a saved state in the plain form the game writes it, straight into the records: no document in
// between, strings decoded and widened to UTF-16 in one pass. The plain form is JSON whose objects hold only
// the record's own field names (unescaped, each at most once, in any order), values of the field's type or
// null, valid UTF-8, and nothing over GameDataJson's bounds. Anything else, malformed text included, is
// not read here but left to the general reader, which accepts it or refuses it with its reason.
class SavedStateReader {
public:
    // Reads text into staged, a copy of the live root as GameDataJson::FromJson stages it. True when the whole
    // text is in the plain form and was read; false when it is not, and staged is then partly changed and
    // must be thrown away. Throws only std::bad_alloc.
    static bool Read(std::string_view text, GameData& staged);
};
