#pragma once
#include "game/data/GameData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The saved text of the game state, written anew only where the state changed. Each category's text is kept
// with a deep copy of the category it was written from, and the category is written again only when it no
// longer equals that copy; the rest of the state is small and written every time. The result is byte for byte
// what GameDataJson::ToJson gives for the same state.
class SaveText {
public:
    // The state as JSON text; empty when it could not be written (as ToJson).
    std::string Write(const GameData& data);
    // Forgets every kept text.
    void Clear();
    // Categories the last Write had to write anew.
    std::size_t LastRewritten() const { return _lastRewritten; }

private:
    struct Kept {
        // A copy sharing nothing with the live state; null for a missing category.
        std::shared_ptr<Category> copy;
        bool missing = false;
        std::string text;
    };
    std::vector<Kept> _kept;
    std::size_t _lastRewritten = 0;
};
