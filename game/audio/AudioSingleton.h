#pragma once
#include <memory>
#include <string>

#include "game/audio/AudioClipsDB.h"
#include "game/shell/MonoSingleton.h"

// Holds the clip database on the audio manager's object.
class AudioSingleton : public MonoSingleton<AudioSingleton> {
public:
    static const char* ClassName() { return "AudioSingleton"; }

    std::shared_ptr<::AudioClipsDB> AudioClipsDB{};

    std::string TypeName() const override { return ClassName(); }
};
