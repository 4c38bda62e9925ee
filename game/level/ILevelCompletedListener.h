#pragma once

// Told by the level controller that the word in the answer cells is the level word.
class ILevelCompletedListener {
public:
    virtual ~ILevelCompletedListener() = default;
    virtual void LevelCompleted() = 0;
};
