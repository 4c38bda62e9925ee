#include "game/services/ShowRewarded.h"

#include "engine/core/GameObject.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/level/GameController.h"

void ShowRewarded::ShowAdsToUser() {
    if (IsLoaded()) return;
    // In the category selection its own no-video pop-up, which also closes the coins pop-up.
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameController"))
        if (auto* controller = holder->GetComponent<GameControllerStartScene>()) {
            controller->ShowWarnigInternetConnection();
            return;
        }
    ShowNoVideo();
}

void ShowRewarded::ShowAdsToUserForAHint() {
    if (!IsLoaded()) ShowNoVideo();
}

void ShowRewarded::ShowNoVideo() {
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame"))
        if (auto* controller = holder->GetComponent<GameController>()) controller->ShowWarnigInternetConnectionSceneTwo();
}
