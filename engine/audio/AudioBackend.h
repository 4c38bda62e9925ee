#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// What a source asks its channel to play.
struct AudioPlayback {
    // The source's object path, for logs and the recording backend.
    std::string source{};
    std::shared_ptr<const AudioClip> clip{};
    bool loop = false;
    // 0..1, already multiplied by a one-shot's volume scale.
    float volume = 1.f;
    bool mute = false;
};

// Where sound sources play. Every source is one channel, named by the source's instance id; a
// backend opens a channel on the first call that names it and must take calls for channels it
// has never seen (after a backend change) without failing. The clips given always have a file.
class AudioBackend {
public:
    using Channel = uint64_t;

    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning, replacing whatever the channel played.
    virtual void Play(Channel channel, const AudioPlayback& playback) = 0;
    // Plays the clip once over whatever the channel plays; Stop ends it too.
    virtual void PlayOneShot(Channel channel, const AudioPlayback& playback) = 0;
    virtual void Stop(Channel channel) = 0;
    // The source's volume or mute changed; applies to what is playing now.
    virtual void SetVolume(Channel channel, float volume, bool mute) = 0;
    // Whether the channel's clip (not a one-shot) is sounding.
    virtual bool IsPlaying(Channel channel) const = 0;
    // The source is gone: stop the channel and forget it.
    virtual void Release(Channel channel) = 0;

    // The backend in use: the recording one until another is installed.
    static AudioBackend& Current();
    // Replaces the backend; null goes back to a fresh recording one. Install before any source
    // plays: sources keep their channel ids, the old backend's sounds end with it.
    static void Install(std::unique_ptr<AudioBackend> backend);
};

} // namespace engine
