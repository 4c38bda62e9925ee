#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The headless backend: plays nothing and writes down what each channel was asked to play, so
// tests and the automation mode can read it. A looping clip sounds until it is stopped; a clip of
// known length (WAV) ends by the engine's clock; one of unknown length sounds until it is stopped
// or replaced. Its record is cleared with the class-wide state (a new "process").
class RecordingAudioBackend : public AudioBackend {
public:
    struct Event {
        enum class Kind { Started, OneShot, Stopped, VolumeChanged };
        Kind kind = Kind::Started;
        Channel channel = 0;
        std::string source{};
        std::string clip{};
        bool loop = false;
        float volume = 1.f;
        bool mute = false;
        // Engine time in seconds.
        double time = 0.0;
    };

    RecordingAudioBackend();

    void Play(Channel channel, const AudioPlayback& playback) override;
    void PlayOneShot(Channel channel, const AudioPlayback& playback) override;
    void Stop(Channel channel) override;
    void SetVolume(Channel channel, float volume, bool mute) override;
    bool IsPlaying(Channel channel) const override;
    void Release(Channel channel) override;

    const std::vector<Event>& events() const { return events_; }
    // Forgets the record; what is playing goes on.
    void Clear() { events_.clear(); }
    // Forgets the record and every channel (a new process).
    void Reset();

    // Names of the clips started on a source (Started and OneShot, in order); every source when
    // `source` is empty. A source is named by its object path ("AudioManager/Music").
    std::vector<std::string> StartedClips(std::string_view source = {}) const;
    // The clip sounding on the (first) channel of that source; empty when none.
    std::string PlayingClip(std::string_view source) const;

    // The backend in use when it is a recording one, else null.
    static RecordingAudioBackend* Installed();

private:
    struct ChannelState {
        std::string source{};
        std::string clip{};
        bool loop = false;
        float volume = 1.f;
        bool mute = false;
        double startTime = 0.0;
        double length = 0.0;
        bool stopped = true;
    };

    bool Sounding(const ChannelState& state) const;
    void Record(Event::Kind kind, Channel channel, const ChannelState& state);

    std::map<Channel, ChannelState> channels_{};
    std::vector<Event> events_{};
};

} // namespace engine
