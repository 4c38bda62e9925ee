#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/ILevelCompletedListener.h"

class GameController;

// The next-level button: hidden from its creation until the word is found. Its press is wired in
// the scene to the level controller's next-level operation.
class ButtonNextLevel : public engine::Component, public ILevelCompletedListener {
public:
    engine::Ref<::GameController> GameController = nullptr;

    void LevelCompleted() override;
    void TestInitializationForButtonNextLevel() {}

    std::string TypeName() const override { return "ButtonNextLevel"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
