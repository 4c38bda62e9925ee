#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// A sound source: one clip at a time on its own channel of the audio backend, with its loop,
// volume and mute settings, plus one-shots over it. A source without a clip, or whose clip has no
// file, plays nothing. Switching the source or its object off stops it; destroying it frees the
// channel.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Takes effect with the next Play; what is playing goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from its beginning, cutting off what the source played.
    void Play();
    void Stop();
    // Plays `clip` once over the source's own clip, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
    bool isPlaying() const;

    AudioBackend::Channel channel() const { return InstanceId(); }
    std::string TypeName() const override { return "AudioSource"; }

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    bool CanPlay(const std::shared_ptr<AudioClip>& clip) const;
    AudioPlayback Playback(const std::shared_ptr<AudioClip>& clip, float volume) const;

    std::shared_ptr<AudioClip> clip_{};
    bool loop_ = false;
    float volume_ = 1.f;
    bool mute_ = false;
    // Set once the channel was used, so that destruction frees it.
    bool opened_ = false;
};

} // namespace engine
