#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}

// The tap catcher the tutorial lays over one zone of its level screen: the picture step and the
// letter step each block a different zone, placed through TransformForInterCeptor. It moves
// between parents keeping its place on the screen.
class ClickInterceptorForTutorialBottom : public engine::Component {
public:
    // The last one created.
    static ClickInterceptorForTutorialBottom* I() { return _instance.get(); }

    // The object the tutorial places for each step.
    engine::Ref<engine::GameObject> TransformForInterCeptor = nullptr;

    // Under the new parent, at the same place on the screen; its image takes taps.
    void ShowClickInterceptorBottom(engine::Transform* newParentTransform);
    // Back under the parent it had when created, at the same place on the screen; taps go through.
    void HideClickInterceptorBottom();

    std::string TypeName() const override { return "ClickInterceptorForTutorialBottom"; }

protected:
    void Awake() override;

private:
    void SetImageOn(bool on);

    engine::Ref<engine::GameObject> _parentTransform = nullptr;
    inline static engine::Ref<ClickInterceptorForTutorialBottom> _instance{};
};
