#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// The details panel's completion bar: after a short wait it fills from empty up to the target
// percentage, with the "level" sound while it fills.
class Progress : public engine::Component {
public:
    // Percentage points per second.
    float speed = 50.f;
    // The bar: a filled image.
    engine::Ref<engine::Image> _progressImage = nullptr;
    // Shown value, in percentage points; not clamped to the target when a step passes it.
    float currentAmount = 0.f;
    // Target, in percentage points; ProgressCntrl writes it every frame.
    int _currentLevel = 0;

    // Empties the bar, then fills it after the wait.
    void ShowProgressAnimation();
    // Silences the first effects channel, stops a running fill and empties the bar.
    void ResetProgressBar();
    void SetCurrentLevel(int currentlevelNumber) { _currentLevel = currentlevelNumber; }

    bool IsFilling() const { return static_cast<bool>(_fill); }

    std::string TypeName() const override { return "Progress"; }

protected:
    void Start() override;

private:
    engine::Routine Fill();
    void ShowAmount();
    static void StopFillSound();

    engine::CoroutineId _fill{};
};
