#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClipChoose;
class ToogleSound;

// The tap sound of a plain button, and a sound toggle without a switch graphic.
class ToogleSoundd : public engine::Component {
public:
    // Nothing sets or reads it.
    inline static engine::Ref<ToogleSound> I{};

    // A button's tap: its sound when effects are on, else nothing (and nothing is stored).
    void CheckSoundState();
    // Flips "SoundOn" and plays the own sound when it is now on.
    void ChangeSoundState();

    std::string TypeName() const override { return "ToogleSoundd"; }

protected:
    void Start() override;

private:
    void PlayOwnSound();

    engine::Ref<AudioClipChoose> audioClipChoose = nullptr;
};
