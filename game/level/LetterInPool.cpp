/*
 * Keeps a pool slot's text and background in step with the letter it holds, and hands a tapped
 * letter to the PoolController. The CurrentLetter setter is the one place that changes the letter,
 * so the picture follows it. Slots out of use have their widgets disabled while their object stays
 * active.
 */
#include "game/level/LetterInPool.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/GameController.h"
#include "game/level/PoolController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/tutorial/TutorialController.h"

void LetterInPool::CurrentLetter(std::shared_ptr<DisplayingLetter> letter) {
    _curLetter = std::move(letter);
    engine::Text* text = LetterText();
    engine::Image* image = SlotImage();
    if (_curLetter) {
        if (text) text->SetText(std::u16string(1, _curLetter->Character));
        if (image) image->SetSprite(SpriteLetterOn);
    } else {
        if (text) text->SetText(u"");
        if (image) image->SetSprite(SpriteLetterOff);
    }
}

void LetterInPool::ClickOnLetter() {
    engine::GameObject* pool = engine::GameObject::FindWithTag("LettersPool");
    poolController = pool ? pool->GetComponent<PoolController>() : nullptr;
    if (!poolController) return;
    GameController* game = poolController->gameController.get();
    // Handled before the test for an empty slot, so in the tutorial a tap on an empty slot also
    // sends the event and activates the next button.
    if (game && game->isTutorialMode) {
        AnalyticsEvents::SendEvent(ConstantsManager::TutorialStepThree);
        if (::TutorialController* tutorial = game->TutorialController.get()) tutorial->ActivateNextButton();
    }
    if (!_curLetter) return;
    // A copy, because emptying the slot drops _curLetter. The slot is emptied first, so everything
    // the click sets off already finds it free.
    std::shared_ptr<DisplayingLetter> letter = _curLetter;
    CurrentLetter(nullptr);
    poolController->ClickToLetter(letter);
}

// Changes only the widgets; a letter held by the slot stays in it.
void LetterInPool::TurnOffClickable() {
    if (engine::Text* text = LetterText()) text->SetEnabled(false);
    if (engine::Button* button = SlotButton()) button->SetInteractable(false);
    if (engine::Image* image = SlotImage()) image->SetEnabled(false);
}

void LetterInPool::TurnOnClickableNotTutorial() {
    if (engine::Text* text = LetterText()) text->SetEnabled(true);
    if (engine::Button* button = SlotButton()) button->SetInteractable(true);
    if (engine::Image* image = SlotImage()) image->SetEnabled(true);
}

engine::Button* LetterInPool::SlotButton() const { return GetComponent<engine::Button>(); }

engine::Image* LetterInPool::SlotImage() const { return GetComponent<engine::Image>(); }

engine::Text* LetterInPool::LetterText() const {
    // Without a wired textLetter, the text is searched for among the object's children.
    if (engine::Text* text = textLetter.get()) return text;
    return gameObject() ? gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}
