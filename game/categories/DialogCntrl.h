#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// Slides a pop-up panel vertically into view and back out, and reports the end of each slide.
// The panel rests at its hidden place in the scene; that local y is taken on its first frame.
class DialogCntrl : public engine::Component {
public:
    // The local y of the shown panel.
    float TargetPositionY = 0.f;
    // Seconds per slide.
    float DurationAnimation = 0.5f;

    virtual void Show(std::function<void()> actionOnComplete);
    virtual void Hide();
    virtual void Show();
    virtual void Hide(std::function<void()> actionOnComplete);

protected:
    void Start() override;
    void StartAnimation(const engine::TweenPtr& animation);
    engine::TweenPtr CreateHideAnimation(std::function<void()> actionOnComplete);
    engine::TweenPtr CreateShowAnimation(std::function<void()> actionOnComplete);

private:
    void RecordRestingPlace();

    float _containerPositionY = 0.f;
    bool _recorded = false;
};
