#pragma once
#include <string>

#include "engine/core/Component.h"

// The tap sound of a switch or button on the same object.
class AudioClipChoose : public engine::Component {
public:
    std::u16string ChoosedAudioClip = {};
    bool NeedTranslate = false;

    // Plays the clip on the first effect channel. The sound switch is the caller's to check.
    void PlayAudio();

    std::string TypeName() const override { return "AudioClipChoose"; }
};
