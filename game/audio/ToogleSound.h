#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClipChoose;

// The sound-effects switch: flips "SoundOn", plays its own tap sound when turned on and moves its
// graphic (the object's animator, boolean "IsSoundOn"). Buttons with a tap sound call
// CheckSoundState.
class ToogleSound : public engine::Component {
public:
    static constexpr const char* kParameter = "IsSoundOn";
    // Nothing sets or reads it.
    inline static engine::Ref<ToogleSound> I{};

    // The switch's tap.
    void ChangeSoundState();
    // A button's tap: its sound when effects are on, else nothing (and nothing is stored).
    void CheckSoundState();
    void SetTurnOnPosition();
    void SetTurnOffPosition();

    std::string TypeName() const override { return "ToogleSound"; }

protected:
    void Start() override;

private:
    void SetPosition(bool on);
    void PlayOwnSound();

    engine::Ref<AudioClipChoose> audioClipChoose = nullptr;
};
