/*
 * Registers for the level-completed call on waking and then hides its own object, so the button
 * appears when the controller announces a win; destruction drops the registration again.
 */
#include "game/level/ButtonNextLevel.h"

#include "engine/core/GameObject.h"
#include "game/level/GameController.h"
#include "game/shell/RequireWired.h"

void ButtonNextLevel::Awake() {
    RequireWired(*this, {{"GameController", bool(GameController)}});
    if (::GameController* game = GameController.get()) game->RegisterLevelCompletedListener(this);
    gameObject()->SetActive(false);
}

void ButtonNextLevel::OnDestroy() {
    if (::GameController* game = GameController.get()) game->UnregisterLevelCompletedListener(this);
}

void ButtonNextLevel::LevelCompleted() { gameObject()->SetActive(true); }
