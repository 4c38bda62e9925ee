#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}
class CellOfWord;
class WordLettersCntrl;

// The answer row: ten cells side by side, the visible ones centred by the row's layout group, and
// the delete button, which belongs to the row but stands where the scene puts it.
//   AnswerRow            WordLettersCntrl, an animator with the win pulse "TheGameIsWon"
//     Cell0 .. Cell9     CellOfWord, button, image, layout element; Letter (the caption)
//     DeleteButton       DeleteWord (when asked for); left out of the layout
struct AnswerRowOptions {
    float y = -300.f;
    int cells = 10;
    bool deleteButton = true;
    // The delete button's centre in the row's units.
    engine::Vec2 deleteAt{};
};

struct AnswerRowParts {
    engine::GameObject* root = nullptr;
    ::WordLettersCntrl* row = nullptr;
    std::vector<CellOfWord*> cells;
    engine::Button* deleteButton = nullptr;
};

AnswerRowParts BuildAnswerRow(engine::Transform* parent, const AnswerRowOptions& options = {});
