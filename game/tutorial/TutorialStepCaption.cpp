/*
 * Polls the tutorial's step every frame and gives the caption the matching localisation key, so
 * the tutorial itself need not know about the caption.
 */
#include "game/tutorial/TutorialStepCaption.h"

#include "game/localization/TextLocalization.h"
#include "game/tutorial/TutorialController.h"

const char16_t* TutorialStepCaption::KeyFor(const ::TutorialController& tutorial) {
    switch (tutorial.CurrentStep()) {
    case ::TutorialController::Step::CLICK_ON_LETTER_IN_POOL:
        return u"tutorial_tap_letters";
    case ::TutorialController::Step::COMPLETED:
        return u"tutorial_finish";
    case ::TutorialController::Step::CLICK_ON_IMAGE:
    case ::TutorialController::Step::START:
        break;
    }
    return u"tutorial_tap_picture";
}

void TutorialStepCaption::Update() {
    const ::TutorialController* tutorial = TutorialController.get();
    TextLocalization* caption = Caption.get();
    if (!tutorial || !caption) return;
    const std::u16string key = KeyFor(*tutorial);
    // Set only when it differs, so the caption gets a new key on a step change, not every frame.
    if (caption->Key() != key) caption->Key(key);
}
