#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TextLocalization;
class TutorialController;

// The tutorial layer's instruction line: it says what the current step asks for, in the player's
// language, and changes as the tutorial moves on.
class TutorialStepCaption : public engine::Component {
public:
    engine::Ref<::TutorialController> TutorialController = nullptr;
    // The caption's localised text.
    engine::Ref<TextLocalization> Caption = nullptr;

    // The localisation key of the instruction for the tutorial's current step.
    static const char16_t* KeyFor(const ::TutorialController& tutorial);

    std::string TypeName() const override { return "TutorialStepCaption"; }

protected:
    void Update() override;
};
