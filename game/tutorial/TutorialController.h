#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/ConstantsManager.h"

namespace engine {
class Button;
class CanvasInput;
class GameObject;
class Image;
}
class CursorCntrl;
class DisplayingLetter;
class GameController;

// The tutorial's step machine on the tutorial layer of the category-selection scene. In each step
// the guide cursor points at the one thing to tap and the rest of the layer is kept out of reach:
// first the picture, once for each of its marked points, then the word's letters in the pool in
// order, then the bottom button that ends the tutorial. It starts from the first step whenever the
// layer is shown, and stores each step under "KeyForTutorial".
class TutorialController : public engine::Component {
public:
    using Step = ConstantsManager::StepsTutorial;
    using LetterList = std::vector<std::shared_ptr<DisplayingLetter>>;

    // Scene references, set by the scene content.
    // The layer's root: the cursor's parent during the letter step.
    engine::Ref<engine::GameObject> Canvas = nullptr;
    // The tutorial picture: the cursor's parent during the picture step; the marked points are its children.
    engine::Ref<engine::GameObject> ImageTransform = nullptr;
    // The container of the bottom buttons: the cursor's parent in the finish.
    engine::Ref<engine::GameObject> BottomButtonsTransform = nullptr;
    engine::Ref<::GameController> GameController = nullptr;
    // Ends the tutorial; untappable until the answer row holds the right word.
    engine::Ref<engine::Button> SkipButton = nullptr;
    engine::Ref<::CursorCntrl> CursorCntrl = nullptr;
    // The pool's buttons in the order the tutorial lets them be tapped.
    std::vector<engine::Ref<engine::Button>> ListButtonsInPool = {};
    // The picture's marked points, in the order they are to be tapped; each tap takes the first.
    std::vector<engine::Ref<engine::GameObject>> PoolDirectionPoints = {};
    // Highlights by word length: 3 letters, 4 letters, any other.
    std::array<engine::Ref<engine::GameObject>, 3> glowEffectOne = {};
    // The overlay that follows the picture points; hidden from the letter step on.
    engine::Ref<engine::GameObject> blackout = nullptr;
    // The pool's input receiver: off until the letter step.
    engine::Ref<engine::CanvasInput> GR = nullptr;
    // Over the whole layer: takes every tap while the cursor is on its way to the next target, so
    // a double tap or a tap ahead of the cursor does nothing.
    engine::Ref<engine::Image> TapShield = nullptr;

    // Shows the current step and stores it.
    void DetermineStepTutorial();
    // Enables only the next button of ListButtonsInPool.
    void ActivateNextButton();
    // A tap on the tutorial picture, before the picture opens its mask.
    void ClickOnImage();
    // A tapped pool letter has gone into the answer row.
    void ClickOnLetterInPool(const std::shared_ptr<DisplayingLetter>& letter);
    // Lays the bottom click interceptor over the zone the picture step blocks.
    void NoneClickToImgTutorialZone();
    void CursorMoveToGoComplete();
    // The finish: the cursor goes to the button that ends the tutorial.
    engine::Routine CursorMoveToComplete();
    void SaveCurrentStep();
    // The tutorial has ended and its layer is hidden: for a moment the shield lies over the
    // category screen, so the second tap of a double tap on the last button reaches nothing there.
    void HoldTapsAfterTheEnd();

    Step CurrentStep() const { return _currentStep; }
    // Whether taps are held back while the cursor moves on.
    bool HoldingTaps() const;
    // The word's letters not tapped yet; nothing before the letter step.
    const std::optional<LetterList>& LettersLeft() const { return _lettersInWinWordTutorial; }

    // Local heights of the bottom interceptor in the two steps, in its parent's units.
    static constexpr float PICTURE_STEP_HEIGHT = 375.f;
    static constexpr float LETTER_STEP_HEIGHT = 1110.f;
    // The cursor's place among the layer's children in the letter step.
    static constexpr int CURSOR_CHILD_INDEX = 6;
    static constexpr float BLACKOUT_SECONDS = 0.5f;
    static constexpr float FINISH_WAIT_SECONDS = 0.5f;
    static constexpr float FINISH_MOVE_SECONDS = 1.f;
    // The finish point, from the skip button's right edge and from the bottom buttons' centre line.
    static constexpr float FINISH_INSET_X = 80.f;
    static constexpr float FINISH_Y = 30.f;
    // Longer than the gap between the taps of a double tap.
    static constexpr float AFTER_END_HOLD_SECONDS = 0.4f;
    // The child of a pool slot that the cursor points at.
    static constexpr const char* LETTER_POINT = "EmptyObjectLetterPool";

    std::string TypeName() const override { return "TutorialController"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowPictureStep();
    void ShowLetterStep();
    // Shows the level controller's bottom interceptor behind the siblings of the object tagged
    // "EmptyObject", its zone at `height`.
    void PlaceBottomInterceptor(float height);
    // Converts a world point into the cursor's units: the main canvas's scale and rotation undone.
    engine::Vec3 CursorUnits(engine::Vec3 world) const;
    void HoldTaps(bool hold);

    int index = 0;
    Step _currentStep = Step::START;
    std::optional<LetterList> _lettersInWinWordTutorial = std::nullopt;
    // From the last letter until the cursor has reached the button that ends the tutorial.
    bool _finishing = false;
};
