/*
 * Slides the details panel in and out and keeps the completion bar in step with it. Showing looks
 * up the category's entry, sets picture and title, and leaves the start of the fill to the slide's
 * completion; hiding empties the bar before the panel leaves. Both directions go through Slide,
 * which replaces the running tween. The category has to be set before ShowWithAnim, which reads it
 * at once.
 */
#include "game/categories/ProgressCategoryCntrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryNameKeys.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/Progress.h"
#include "game/data/DataManager.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/RequireWired.h"

void ProgressCategoryCntrl::Start() {
    FindTitleLocalization();
    dataManager = DataManager::I();
    RequireWired(*this, {{"GameControllerStartScene", GameControllerStartScene},
                         {"Progress", Progress},
                         {"FullImageCategory", FullImageCategory},
                         {"TitleCategory (with a TextLocalization)", TextLocalization}});
}

// Falls back on the current instance while the reference is empty, as it is before Start.
DataManager* ProgressCategoryCntrl::Data() const {
    if (DataManager* data = dataManager.get()) return data;
    return DataManager::I();
}

// Keeps a reference that is already set, so Start and ShowWithAnim can both call it in either
// order.
void ProgressCategoryCntrl::FindTitleLocalization() {
    if (TextLocalization) return;
    // Inside the class the member hides the type of the same name, so the type needs the leading
    // `::`.
    if (engine::Text* title = TitleCategory.get()) TextLocalization = title->GetComponent<::TextLocalization>();
}

void ProgressCategoryCntrl::ShowWithAnim() {
    // A tap may come before the panel's first frame.
    FindTitleLocalization();
    // Without an entry the former picture and title stay, and the panel still slides in.
    const auto entry = _currentCategory ? CategoryNameKeys::EntryFor(*_currentCategory, Data()) : nullptr;
    if (entry) {
        // A missing picture leaves the panel without one rather than with the last category's.
        if (engine::Image* picture = FullImageCategory.get())
            picture->SetSprite(engine::Sprite::Load("Images/Categories/" + engine::Utf16To8(entry->Name)));
        if (const auto key = CategoryNameKeys::KeyFor(entry->Name))
            if (::TextLocalization* title = TextLocalization.get()) title->Key(std::u16string(*key));
    }
    // The completion runs half a second later, when this component may be gone, so it holds a
    // checked reference instead of `this`.
    const engine::Ref<ProgressCategoryCntrl> self(this);
    Slide(MOVE_X_COEF_CATEGORY_DETAILS, [self] {
        if (ProgressCategoryCntrl* panel = self.get()) panel->StartAnimationOfProgress();
    });
    // Stops a fill left from the last showing, so the panel comes in with an empty bar.
    ResetBar();
}

void ProgressCategoryCntrl::HideWithAnim() { HideWithAnim(nullptr); }

void ProgressCategoryCntrl::HideWithAnim(std::function<void()> callback) {
    ResetBar();
    Slide(HIDDEN_X, std::move(callback));
}

void ProgressCategoryCntrl::StartAnimationOfProgress() {
    if (::Progress* bar = Progress.get()) bar->ShowProgressAnimation();
}

void ProgressCategoryCntrl::ClickStartGame() {
    DataManager* data = Data();
    if (!data || !data->GameData->CurrentPlayer->isTutorialModeDone) return;
    if (::GameControllerStartScene* controller = GameControllerStartScene.get())
        controller->ClickOnPlayCategory(_currentCategory);
}

void ProgressCategoryCntrl::Slide(float x, std::function<void()> whenDone) {
    // The old tween has to end first, or two of them would pull x towards different places.
    if (_slide) _slide->Kill();
    _slide = engine::Tweens::DOLocalMoveX(transform(), x, SPEED_ANIMATON);
    if (whenDone) _slide->OnComplete(std::move(whenDone));
}

void ProgressCategoryCntrl::ResetBar() {
    if (::Progress* bar = Progress.get()) bar->ResetProgressBar();
}
