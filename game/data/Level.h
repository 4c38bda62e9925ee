#pragma once
#include "game/data/DisplayingLetter.h"
#include "game/data/FrozenList.h"
#include "game/data/LevelTranslatableField.h"
#include "game/data/Point.h"

#include <memory>
#include <vector>

// One level: its word in every language and, while in play, its saved board and opened masks.
class Level {
public:
    // Content: the words never change in place (see FrozenList).
    FrozenList<LevelTranslatableField> TranslatableFields;
    // Solved or skipped; never played again.
    bool IsCompleted = false;
    // The opened masks, in opening order.
    std::vector<std::shared_ptr<Point>> Points;
    // The letters standing in answer cells.
    std::vector<std::shared_ptr<DisplayingLetter>> LettersInWordContainer;
    // The letters standing in pool slots; empty means no saved board.
    std::vector<std::shared_ptr<DisplayingLetter>> LettersInPool;

    // The word in the stored language, else English, else null.
    std::shared_ptr<const LevelTranslatableField> GetCurrentTranslatableField() const;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("TranslatableFields", r.TranslatableFields...);
        v("IsCompleted", r.IsCompleted...);
        v("Points", r.Points...);
        v("LettersInWordContainer", r.LettersInWordContainer...);
        v("LettersInPool", r.LettersInPool...);
    }
};
