#include "game/level/ButtonNextLevel.h"

#include "engine/core/GameObject.h"
#include "game/level/GameController.h"

void ButtonNextLevel::Awake() {
    if (::GameController* game = GameController.get()) game->RegisterLevelCompletedListener(this);
    gameObject()->SetActive(false);
}

void ButtonNextLevel::OnDestroy() {
    if (::GameController* game = GameController.get()) game->UnregisterLevelCompletedListener(this);
}

void ButtonNextLevel::LevelCompleted() { gameObject()->SetActive(true); }
