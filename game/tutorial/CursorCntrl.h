#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
class GameControllerStartScene;

// The tutorial's guide cursor: it glides to the next thing to tap and, once there, pulses.
class CursorCntrl : public engine::Component {
public:
    // The main canvas; the tutorial converts world vectors into the cursor's units with it.
    engine::Ref<engine::GameObject> CanvasMainScene = nullptr;
    // Whose OpenedContainerCategory holds the tile the category step points at.
    engine::Ref<::GameControllerStartScene> gameControllerStartScene = nullptr;

    // Glides to a local position, then pulses (a pulse already running goes on).
    void MoveToImage(engine::Vec3 positionGO);
    void ShowClickAnimation();
    // Points at the first opened category tile and pulses.
    void ClickToCategory();
    // Stops the pulse and puts the scale back to 1.
    void StopShowClickAnimation();
    // Shrinks away, then calls onComplete.
    void ShowGoneAnim(std::function<void()> onComplete);

    bool pulsing() const { return showClickAnimation != nullptr; }
    // On its way to the place of the last MoveToImage.
    bool moving() const;

    std::string TypeName() const override { return "CursorCntrl"; }

private:
    engine::Routine ClickToCategoryRoutine();
    void StartPulse();

    float timeDuration = 0.6f;
    engine::TweenPtr showClickAnimation = nullptr;
    engine::TweenPtr _move = nullptr;
};
