#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Sprite;
class Text;
}
class DisplayingLetter;
class WordLettersCntrl;

// One cell of the answer row: a button with a background and a letter. It holds the very letter
// record the level controller keeps in its lists; its background tells the cell's state.
class CellOfWord : public engine::Component {
public:
    // The text colour of a wrong word.
    static constexpr engine::Color WrongWordTextColor{1.0f, 0.20392157f, 0.29803923f, 1.f};
    // A wrong word also rings its cells with a thick outline, so it never shows by colour alone
    // (with reduced motion there is no shake either).
    static constexpr float WrongMarkWidth = 10.f;
    // One swing of the wrong-word shake, in seconds, and how far it turns.
    static constexpr float ShakeStepSeconds = 0.25f;
    static constexpr float ShakeDegrees = 55.f;

    // Cached on the first frame (looked up when used before it).
    engine::Ref<engine::Image> myImageComponent = nullptr;
    std::shared_ptr<engine::Sprite> RightWordBackground = nullptr;
    std::shared_ptr<engine::Sprite> WrongWordBackground = nullptr;
    std::shared_ptr<engine::Sprite> EmptyBlock = nullptr;
    std::shared_ptr<engine::Sprite> BlockWithLetter = nullptr;
    std::shared_ptr<engine::Sprite> BlockWithLockedLetter = nullptr;
    engine::Ref<engine::Text> TextForLetter = nullptr;

    const std::shared_ptr<DisplayingLetter>& CurrentLetter() const { return _currentLetter; }
    // Stores the letter and redraws the cell: a letter shows in white on the letter or locked
    // background; none leaves the empty background and no text.
    void CurrentLetter(std::shared_ptr<DisplayingLetter> letter);
    bool IsLetterLocked() const;

    // The cell's button: an unlocked letter goes back to the pool.
    void ClickOnLetter();
    // Red letter, then a turn to +55, -55 and back to 0 degrees, 0.25 s each; then the action.
    // The animation starts at once whatever the delay.
    void AnimateCellIfWrongWord(std::function<void()> actionOnComplete, float delay);
    void AnimateCellIfWrongWord();

    void SetWinLevelBackgound();
    void SetWrongWordBackgound();
    void SetImageWithText();
    void DisableСlickabilityOfCell();
    void InclusionСlickabilityOfCell();
    void EnableClickableOfElement();
    // Button and background on; a hidden cell stays hidden.
    void TurnOnClickable();
    // Hides the whole cell.
    void TurnOffClickable();
    void SetTextColor(engine::Color color);

    engine::Image* Background() const;
    bool IsShaking() const { return _shake && _shake->IsPlaying(); }
    bool HasWrongMark() const;

    std::string TypeName() const override { return "CellOfWord"; }

protected:
    void Start() override;

private:
    WordLettersCntrl* Row();
    void SetButtonOn(bool on);
    void ShowWrongMark(bool on);

    engine::Ref<::WordLettersCntrl> _wordLettersCntrl = nullptr;
    std::shared_ptr<DisplayingLetter> _currentLetter = nullptr;
    engine::TweenPtr _shake = nullptr;
};
