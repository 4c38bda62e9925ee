#pragma once
#include "game/data/GameData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The saved text of the game state, written anew only where the state changed. The text of each level is kept
// with a 128-bit hash of a packed print of every value it was written from, and each category's text with a copy of its other fields;
// a level is written again only when it no longer equals its copy, and a category's text is put together
// again from its levels' texts when any of them or its own fields changed. The rest of the state is small and
// written every time. The result is byte for byte what GameDataJson::ToJson gives for the same state.
class SaveText {
public:
    // The state as JSON text; empty when it could not be written (as ToJson).
    std::string Write(const GameData& data);
    // Forgets every kept text.
    void Clear();
    // Levels, and categories, the last Write had to write anew.
    std::size_t LastRewrittenLevels() const { return _lastLevels; }
    std::size_t LastRewritten() const { return _lastCategories; }

private:
    struct KeptLevel {
        // XXH3-128 of every value the text was written from, packed (a missing level prints as one zero byte).
        // Only the hash is kept: comparing it reads 16 bytes instead of a kept print as large as the state.
        std::uint64_t hashLow = 0;
        std::uint64_t hashHigh = 0;
        std::string text;
    };
    struct KeptCategory {
        // The category's own fields, its levels left out; null for a missing category.
        std::shared_ptr<Category> head;
        std::vector<KeptLevel> levels;
        std::string text;
    };
    bool Refresh(KeptCategory& kept, const std::shared_ptr<Category>& live);

    std::vector<KeptCategory> _kept;
    std::string _scratch;
    std::size_t _lastLevels = 0;
    std::size_t _lastCategories = 0;
};
