#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WordLettersCntrl;

// The answer row's delete button; it sits below the row in the hierarchy.
class DeleteWord : public engine::Component {
public:
    // The press handler: the rightmost unlocked letter goes back to the pool.
    void ClickDeleteWord();

    std::string TypeName() const override { return "DeleteWord"; }

protected:
    void Start() override { Row(); }

private:
    WordLettersCntrl* Row();

    engine::Ref<WordLettersCntrl> _wordLettersCntrl = nullptr;
};
