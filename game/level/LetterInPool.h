#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}
class DisplayingLetter;
class PoolController;

// One slot of the letter pool: a button with a picture and a letter. It holds at most one letter
// and hands it to the pool when tapped.
class LetterInPool : public engine::Component {
public:
    engine::Ref<engine::Text> textLetter = nullptr;
    // The slot's background while it holds a letter, and while it is empty.
    std::shared_ptr<engine::Sprite> SpriteLetterOn = nullptr;
    std::shared_ptr<engine::Sprite> SpriteLetterOff = nullptr;
    // Looked up at each tap.
    engine::Ref<::PoolController> poolController = nullptr;

    const std::shared_ptr<DisplayingLetter>& CurrentLetter() const { return _curLetter; }
    // Shows the letter and the on picture, or, with null, no text and the off picture.
    void CurrentLetter(std::shared_ptr<DisplayingLetter> letter);

    // The slot's button.
    void ClickOnLetter();
    // Not in use for this board: invisible and untappable.
    void TurnOffClickable();
    void TurnOnClickableNotTutorial();

    // The slot's own widgets (on its object).
    engine::Button* SlotButton() const;
    engine::Image* SlotImage() const;

    std::string TypeName() const override { return "LetterInPool"; }

private:
    engine::Text* LetterText() const;

    std::shared_ptr<DisplayingLetter> _curLetter = nullptr;
};
