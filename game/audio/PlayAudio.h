#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

// A clip holder that scenes may carry; playing it is left to the audio manager.
class PlayAudio : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip{};

    void PlayCurrentAudio() {}

    std::string TypeName() const override { return "PlayAudio"; }
};
