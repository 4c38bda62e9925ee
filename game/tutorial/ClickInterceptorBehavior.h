#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// A tap catcher: while shown, its image swallows the taps that land on it, so nothing behind it
// can be reached. The language list puts it behind itself. It moves between parents keeping its
// local placement.
class ClickInterceptorBehavior : public engine::Component {
public:
    // The last one created.
    static ClickInterceptorBehavior* I() { return _instance.get(); }

    // Under the new parent, at the same local place it had; its image takes taps.
    void ShowClickInterceptor(engine::Transform* newParentTransform);
    // Back under the parent it had when created; its image lets taps through.
    void HideClickInterceptor();
    // Switches its own object off.
    void DisableClickInterceptor();

    std::string TypeName() const override { return "ClickInterceptorBehavior"; }

protected:
    void Awake() override;

private:
    void SetImageOn(bool on);

    engine::Ref<engine::GameObject> _startParentTransform = nullptr;
    inline static engine::Ref<ClickInterceptorBehavior> _instance{};
};
