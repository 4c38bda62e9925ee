#include "game/categories/DialogWindow.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void DialogWindow::ShowAnimForDialog() {
    engine::Tweens::DOLocalMoveY(transform(), MOVE_Y_COEF_CATEGORY_DETAILS, SPEED_ANIMATON);
}

void DialogWindow::HideAnimForPopup(std::function<void()> callback) {
    auto slide = engine::Tweens::DOLocalMoveY(transform(), HIDDEN_Y, SPEED_ANIMATON);
    if (callback) slide->OnComplete(std::move(callback));
}
