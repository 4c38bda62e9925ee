#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::sdl {

// Sound through SDL2_mixer: every engine sound source is one mixer channel of its own (a looping
// clip loops on it, the music source's as any other), and one-shots borrow a free channel that the
// source remembers so Stop ends them too. Clips are decoded once and kept. A clip that cannot be
// read plays nothing (one line per file).
class SdlMixerBackend : public AudioBackend {
public:
    // Null, with one log line, when there is no audio device: the game then runs silent.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void Play(Channel channel, const AudioPlayback& playback) override;
    void PlayOneShot(Channel channel, const AudioPlayback& playback) override;
    void Stop(Channel channel) override;
    void SetVolume(Channel channel, float volume, bool mute) override;
    bool IsPlaying(Channel channel) const override;
    void Release(Channel channel) override;

    // Mixer channels in use by sources and one-shots.
    int MixerChannelsInUse() const;

private:
    SdlMixerBackend() = default;
    struct Source {
        int mixer = -1;
        Mix_Chunk* chunk = nullptr;
        std::vector<int> oneShots;
    };

    Mix_Chunk* Load(const AudioPlayback& playback);
    int TakeMixerChannel();
    void FreeMixerChannel(int mixer);
    Source& SourceOf(Channel channel);
    static int MixVolume(float volume, bool mute);

    std::map<Channel, Source> sources_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> unreadable_;
    std::vector<bool> taken_;
};

} // namespace engine::sdl
