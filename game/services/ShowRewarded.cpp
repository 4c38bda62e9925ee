#include "game/services/ShowRewarded.h"

#include "engine/core/GameObject.h"
#include "game/level/GameController.h"

void ShowRewarded::ShowAdsToUser() {
    if (!IsLoaded()) ShowNoVideo();
}

void ShowRewarded::ShowAdsToUserForAHint() {
    if (!IsLoaded()) ShowNoVideo();
}

void ShowRewarded::ShowNoVideo() {
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame"))
        if (auto* controller = holder->GetComponent<GameController>()) controller->ShowWarnigInternetConnectionSceneTwo();
}
