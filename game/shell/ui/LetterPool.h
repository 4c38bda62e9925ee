#pragma once
#include <vector>

namespace engine {
class GameObject;
class Transform;
}
class LetterInPool;
class PoolController;

// The letter pool: two rows of slots in a grid, tagged "LettersPool". Every slot keeps its cell
// of the grid; the ones a board does not use are switched off, not removed, so the rows stay
// centred on the slots in use.
//   Pool                 PoolController, a grid layout
//     Slot0 .. Slot13    LetterInPool, button, image; Letter (the caption)
struct LetterPoolOptions {
    float y = -541.f;
    int slotsPerRow = 7;
    int rows = 2;
};

struct LetterPoolParts {
    engine::GameObject* root = nullptr;
    PoolController* pool = nullptr;
    std::vector<LetterInPool*> slots;
};

LetterPoolParts BuildLetterPool(engine::Transform* parent, const LetterPoolOptions& options = {});
