/*
 * Runs the tutorial from one step variable: a tap uses up a target or moves _currentStep on, then
 * DetermineStepTutorial shows the result and stores the step. Awake begins with the picture;
 * ClickOnImage consumes its points, ClickOnLetterInPool the word's letters, and after the last
 * letter a coroutine sends the cursor to the bottom buttons. The steps raise the tap shield when
 * they send the cursor off, and Update lowers it on arrival unless _finishing is set.
 */
#include "game/tutorial/TutorialController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/GameController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/ClickInterceptorForTutorialBottom.h"
#include "game/tutorial/CursorCntrl.h"

namespace {

constexpr const char* kInterceptorAnchorTag = "EmptyObject";

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void TutorialController::Awake() {
    RequireWired(*this, {{"Canvas", Canvas},
                         {"ImageTransform", ImageTransform},
                         {"BottomButtonsTransform", BottomButtonsTransform},
                         {"GameController", GameController},
                         {"SkipButton", SkipButton},
                         {"CursorCntrl", CursorCntrl},
                         {"ListButtonsInPool", !ListButtonsInPool.empty()},
                         {"PoolDirectionPoints", !PoolDirectionPoints.empty()},
                         {"blackout", blackout},
                         {"GR", GR},
                         {"TapShield", TapShield}});
    engine::PlayerPrefs::SetInt(ConstantsManager::KEY_FOR_TUTORIAL, static_cast<int>(Step::START));
    // Must be set before the call below, which shows whatever step is current; START would show
    // nothing.
    _currentStep = Step::CLICK_ON_IMAGE;
    DetermineStepTutorial();
}

void TutorialController::Start() { ActivateNextButton(); }

void TutorialController::Update() {
    // A missing cursor counts as arrived, so the shield does not stay up for a move that cannot
    // happen. The leading :: is needed because the member CursorCntrl hides the class of that
    // name.
    const ::CursorCntrl* cursor = CursorCntrl.get();
    if (HoldingTaps() && !_finishing && !(cursor && cursor->moving())) HoldTaps(false);
}

bool TutorialController::HoldingTaps() const {
    const engine::Image* shield = TapShield.get();
    return shield && shield->enabled();
}

void TutorialController::HoldTaps(bool hold) {
    if (engine::Image* shield = TapShield.get()) shield->SetEnabled(hold);
}

void TutorialController::DetermineStepTutorial() {
    switch (_currentStep) {
    case Step::COMPLETED:
        // Keeps Update from lowering the shield during the wait before the last move, when the
        // cursor stands still, and during the move itself, which does not go through MoveToImage.
        _finishing = true;
        HoldTaps(true);
        StartCoroutine(CursorMoveToComplete());
        break;
    case Step::CLICK_ON_LETTER_IN_POOL:
        ShowLetterStep();
        break;
    case Step::CLICK_ON_IMAGE:
        ShowPictureStep();
        break;
    case Step::START:
        break;
    }
    SaveCurrentStep();
}

void TutorialController::SaveCurrentStep() {
    engine::PlayerPrefs::SetInt(ConstantsManager::KEY_FOR_TUTORIAL, static_cast<int>(_currentStep));
}

// ---- the picture step --------------------------------------------------------------------

void TutorialController::ShowPictureStep() {
    NoneClickToImgTutorialZone();
    if (engine::Button* skip = SkipButton.get()) skip->SetInteractable(false);
    ::CursorCntrl* cursor = CursorCntrl.get();
    engine::GameObject* picture = ImageTransform.get();
    if (!cursor || !picture || PoolDirectionPoints.empty()) return;
    // The parent comes first: the target read below is a local position among the picture's
    // children, and it places the cursor correctly only if the cursor is one of them.
    cursor->transform()->SetParent(picture->transform(), true);
    engine::GameObject* point = PoolDirectionPoints.front().get();
    if (!point) return;
    const engine::Vec3 target = point->transform()->localPosition();
    cursor->MoveToImage(target);
    HoldTaps(true);
    if (engine::GameObject* overlay = blackout.get())
        engine::Tweens::DOLocalMove(overlay->transform(), target, BLACKOUT_SECONDS);
}

void TutorialController::NoneClickToImgTutorialZone() { PlaceBottomInterceptor(PICTURE_STEP_HEIGHT); }

void TutorialController::ClickOnImage() {
    AnalyticsEvents::SendEvent(ConstantsManager::TutorialStepTwo);
    if (PoolDirectionPoints.empty()) return;
    // With two points, the first tap leaves one and shows the picture step again; the second
    // leaves none and goes on to the letters. Later taps stop at the check above, so they cannot
    // restart the letter step.
    PoolDirectionPoints.erase(PoolDirectionPoints.begin());
    if (PoolDirectionPoints.empty()) _currentStep = Step::CLICK_ON_LETTER_IN_POOL;
    DetermineStepTutorial();
}

// ---- the letter step ---------------------------------------------------------------------

void TutorialController::ShowLetterStep() {
    SetActive(blackout.get(), false);
    if (engine::CanvasInput* input = GR.get()) input->SetEnabled(true);
    ::CursorCntrl* cursor = CursorCntrl.get();
    ::GameController* game = GameController.get();
    engine::GameObject* root = Canvas.get();
    if (cursor && root) {
        cursor->transform()->SetParent(root->transform(), true);
        cursor->transform()->SetSiblingIndex(CURSOR_CHILD_INDEX);
    }
    if (!game) return;

    const size_t length = game->GetWinWord().size();
    // Three letters give 0, four give 1 and, say, six give 2, so the index stays within the array.
    const size_t glow = length == 3 ? 0 : length == 4 ? 1 : 2;
    SetActive(glowEffectOne[glow].get(), true);

    // This step is shown again after each tapped letter, so the list is fetched once only;
    // fetching it again would bring back the letters already removed.
    if (!_lettersInWinWordTutorial) _lettersInWinWordTutorial = game->GetWinWordLetters();
    if (cursor && !_lettersInWinWordTutorial->empty())
        if (engine::Transform* slot = game->GetPositionOfLetterInPool(_lettersInWinWordTutorial->front()))
            if (engine::Transform* point = slot->Find(LETTER_POINT)) {
                cursor->MoveToImage(CursorUnits(point->position()));
                HoldTaps(true);
            }
    PlaceBottomInterceptor(LETTER_STEP_HEIGHT);
}

void TutorialController::ClickOnLetterInPool(const std::shared_ptr<DisplayingLetter>& letter) {
    // Only the letter step has letters to count; a letter arriving in any other step (the pool
    // is out of reach then) must not end the tutorial.
    if (_currentStep != Step::CLICK_ON_LETTER_IN_POOL || !_lettersInWinWordTutorial) return;
    LetterList& left = *_lettersInWinWordTutorial;
    // Compares pointers, not characters, so two separate objects showing the same character count
    // separately. A letter may be taken out of order; one that is not in the list removes nothing,
    // and the cursor is sent to the first remaining letter again.
    const auto it = std::find(left.begin(), left.end(), letter);
    if (it != left.end()) left.erase(it);
    if (left.empty()) {
        for (const auto& glow : glowEffectOne) SetActive(glow.get(), false);
        _currentStep = Step::COMPLETED;
    }
    DetermineStepTutorial();
}

void TutorialController::ActivateNextButton() {
    // The first call, from Start, enables button 0 and leaves index at 1. An empty entry still
    // takes its turn, and once index passes the end all buttons are disabled.
    for (size_t i = 0; i < ListButtonsInPool.size(); ++i)
        if (engine::Button* button = ListButtonsInPool[i].get())
            button->SetInteractable(static_cast<int>(i) == index);
    ++index;
}

// ---- the finish --------------------------------------------------------------------------

void TutorialController::CursorMoveToGoComplete() { StartCoroutine(CursorMoveToComplete()); }

engine::Routine TutorialController::CursorMoveToComplete() {
    co_await engine::Seconds(FINISH_WAIT_SECONDS);
    ::CursorCntrl* cursor = CursorCntrl.get();
    engine::GameObject* bottom = BottomButtonsTransform.get();
    engine::Button* skip = SkipButton.get();
    if (!cursor || !bottom || !skip) {
        // With no move to wait for, the flag is cleared here so that Update can lower the shield.
        _finishing = false;
        co_return;
    }
    cursor->transform()->SetParent(bottom->transform(), true);
    // A button 300 wide puts the cursor at x = 300 - 80 = 220.
    const float width = skip->transform()->size().x;
    // The tween may finish after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    const engine::Ref<TutorialController> self(this);
    engine::Tweens::DOLocalMove(cursor->transform(), {width - FINISH_INSET_X, FINISH_Y, 0.f}, FINISH_MOVE_SECONDS)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            if (TutorialController* tutorial = self.get()) tutorial->_finishing = false;
        });
}

void TutorialController::HoldTapsAfterTheEnd() {
    engine::Image* shield = TapShield.get();
    engine::GameObject* layer = Canvas.get();
    if (!shield || !layer || !layer->parent()) return;
    // The shield leaves the layer because a hidden parent would hide it too, and it could then
    // take no taps.
    shield->transform()->SetParent(layer->parent()->transform(), true);
    shield->SetEnabled(true);
    const engine::Ref<engine::Image> held(shield);
    const engine::Ref<engine::GameObject> home(layer);
    engine::Tweens::DelayedCall(AFTER_END_HOLD_SECONDS, [held, home] {
        engine::Image* lifted = held.get();
        if (!lifted) return;
        // Switched off before the layer is looked up, so taps come through again even if there is
        // no layer to return to.
        lifted->SetEnabled(false);
        if (engine::GameObject* back = home.get()) lifted->transform()->SetParent(back->transform(), true);
    });
}

// ---- placing ------------------------------------------------------------------------------

void TutorialController::PlaceBottomInterceptor(float height) {
    ::GameController* game = GameController.get();
    ClickInterceptorForTutorialBottom* interceptor = game ? game->clickInterceptorForTutorialBottom.get() : nullptr;
    engine::GameObject* anchor = engine::GameObject::FindWithTag(kInterceptorAnchorTag);
    if (!interceptor || !anchor || !anchor->parent()) return;
    interceptor->ShowClickInterceptorBottom(anchor->parent()->transform());
    if (engine::GameObject* zone = interceptor->TransformForInterCeptor.get())
        zone->transform()->SetLocalPosition({0.f, height, 0.f});
    interceptor->transform()->SetAsFirstSibling();
}

engine::Vec3 TutorialController::CursorUnits(engine::Vec3 world) const {
    const ::CursorCntrl* cursor = CursorCntrl.get();
    const engine::GameObject* canvas = cursor ? cursor->CanvasMainScene.get() : nullptr;
    if (!canvas) return world;
    const engine::Affine2 inverse = canvas->transform()->LocalToWorld().Inverse();
    // Only the four scale and rotation terms are used; the canvas's translation is left out. With
    // a canvas scaled by 2 and not rotated, a and d are 0.5, so (400, 200) becomes (200, 100). z
    // passes through unchanged.
    return {inverse.a * world.x + inverse.c * world.y, inverse.b * world.x + inverse.d * world.y, world.z};
}
