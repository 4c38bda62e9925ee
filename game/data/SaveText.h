#pragma once
#include "engine/platform/TextPieces.h"
#include "game/data/GameData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The saved text of the game state, written anew only where the state changed, and handed on in pieces: the
// head (everything before the categories), each category's text with the commas between, and the closing
// brackets. Each category's text is kept with a copy of its own fields and, per level, the level's text and a
// 128-bit hash of a packed print of every value it was written from (the words by the identity of their
// frozen list); a whole category's levels are hashed at once, so only a category whose hash moved is looked
// at level by level. A piece handed out never changes afterwards. Joined, the pieces are byte for byte what
// GameDataJson::ToJson gives for the same state.
class SaveText {
public:
    // The state as JSON text in pieces; empty when it could not be written (as ToJson).
    engine::TextPieces Write(const GameData& data);
    // Forgets every kept text.
    void Clear();
    // Levels, and categories, the last Write had to write anew.
    std::size_t LastRewrittenLevels() const { return _lastLevels; }
    std::size_t LastRewritten() const { return _lastCategories; }

private:
    struct Hash {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const Hash&) const = default;
    };
    struct KeptLevel {
        // Of the level's print (a missing level prints as one zero byte).
        Hash hash;
        std::string text;
        // The frozen lists the print names by identity.
        std::vector<std::shared_ptr<const void>> held;
    };
    struct KeptCategory {
        // The category's own fields, its levels left out; null for a missing category.
        std::shared_ptr<Category> head;
        // Of the prints of all its levels, one after another.
        Hash levelsHash;
        std::vector<KeptLevel> levels;
        std::shared_ptr<const std::string> text;
    };
    bool Refresh(KeptCategory& kept, const Category* live);
    bool RefreshLevels(KeptCategory& kept, const Category& live);
    void PrintLevels(const Category& category);
    bool RefreshHead(const GameData& data);

    std::vector<KeptCategory> _kept;
    // The text before the categories, as last handed out.
    std::shared_ptr<const std::string> _head;
    // The prints of one category's levels, and where each one ends.
    std::vector<std::size_t> _printEnds;
    std::string _prints;
    std::vector<const std::string*> _levelTexts;
    std::size_t _lastLevels = 0;
    std::size_t _lastCategories = 0;
};
