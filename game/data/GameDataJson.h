#pragma once
#include "game/data/GameData.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The saved form of the game state: one JSON object whose keys are the field names, in field order at every
// level. Chars are numbers; texts are UTF-8 strings; LanguageId and the enumerations are their numbers.
class GameDataJson {
public:
    // Bounds on what a saved text may hold, far above the shipped content (about 400 KB, 1001 levels of
    // five words) and far below what would exhaust memory. A text over any of them is unreadable.
    static constexpr std::size_t kMaxTextBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kMaxFieldBytes = 64 * 1024;
    static constexpr std::size_t kMaxListCount = 100000;
    // Records in all, nested ones included.
    static constexpr std::size_t kMaxRecords = 500000;

    // The whole state as JSON text. A lone surrogate in a text is written as U+FFFD (JSON cannot carry it);
    // a float that is not finite is written as null; an Alphabet not yet built is written as []. An empty
    // text means the state could not be written (out of memory, logged): do not store it.
    static std::string ToJson(const GameData& data);
    // The text of one level or category as it stands inside the saved state (a missing one as a fresh record);
    // empty when it could not be written. A category's levels may come as texts (one per level, as LevelToJson
    // wrote them) instead of being written again; a list that does not fit its levels is ignored.
    static std::string LevelToJson(const Level* level);
    static std::string CategoryToJson(const Category* category, const std::vector<const std::string*>* levelTexts = nullptr);
    // The whole state, taking the text of each category from categoryTexts (one per entry of AllCategories, as
    // CategoryToJson wrote it) instead of writing it again: byte for byte what ToJson gives when every text is
    // that of its category. A list that does not fit the categories is ignored.
    static std::string ToJsonWithCategories(const GameData& data, const std::vector<const std::string*>& categoryTexts);
    // The text of the whole state up to its categories: ToJson's text without the category texts (with their
    // commas) and the closing "]}". Empty when it could not be written.
    static std::string HeadToJson(const GameData& data);

    // Reads a saved text into the existing record, which stays the same object: every field the text holds
    // replaces the one in memory, every field it lacks (or holds as null) is kept. A list in the text replaces
    // the list with new records, each built from its object (missing fields get the record's defaults);
    // CurrentLanguage and CurrentPlayer keep their objects and take the fields the text holds.
    // All or nothing: the whole text is checked first, and when any part of it cannot be read (not JSON,
    // invalid UTF-8, a value of the wrong type or out of range anywhere, anything over a bound above) nothing
    // changes and the result is
    // false. The reason goes to *error when the caller gives one, else to the log as one error line.
    // Never throws.
    static bool FromJson(std::string_view text, GameData& data, std::string* error = nullptr);
    // FromJson through the general JSON reader alone, without the fast reader of the plain form
    // (SavedStateReader): the same result for every text, slower. For checking the two against each other.
    static bool FromJsonGeneral(std::string_view text, GameData& data, std::string* error = nullptr);

private:
    static bool Read(std::string_view text, GameData& data, std::string* error, bool plainFirst);
};
