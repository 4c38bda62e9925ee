#pragma once

// Told by the level controller that a full row of answer cells is not the level word.
class IWrongWordListener {
public:
    virtual ~IWrongWordListener() = default;
    virtual void WrongWord() = 0;
};
