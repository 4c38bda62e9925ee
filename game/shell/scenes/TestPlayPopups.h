#pragma once

namespace engine {
class GameObject;
class Transform;
}
class GameController;
class ShowRewarded;

// The level scene's fade panel and pop-ups, built as the last children of the canvas in this
// order (the controller moves the fade panel to child 1 or 3 so that it lies under the pop-up it
// serves): FadePanel, SkipLevelPanel, AlertNotEnoughMoney, PopupForInternetConnectionSceneTwo,
// AlertUseAHint, BankPanelMain. Each pop-up rests below the screen and slides up with its
// DialogCntrl; its own buttons and the controller's pop-up fields are wired here.
void BuildLevelPopups(engine::Transform* canvas, GameController* controller, ShowRewarded* rewarded);
