/*
 * Turns a source's settings into calls on the current backend, under the source's own channel.
 * Play and PlayOneShot set opened_ once CanPlay agrees; until then Stop, isPlaying and changes of
 * volume or mute leave the backend alone. OnDestroy releases the channel and clears the flag.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (opened_) AudioBackend::Current().SetVolume(channel(), volume_, mute_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (opened_) AudioBackend::Current().SetVolume(channel(), volume_, mute_);
}

bool AudioSource::CanPlay(const std::shared_ptr<AudioClip>& clip) const {
    return clip && clip->available() && isActiveAndEnabled() && !IsDestroyPending();
}

AudioPlayback AudioSource::Playback(const std::shared_ptr<AudioClip>& clip, float volume) const {
    return AudioPlayback{gameObject() ? gameObject()->Path() : std::string{}, clip, loop_, volume, mute_};
}

void AudioSource::Play() {
    if (!CanPlay(clip_)) return;
    opened_ = true;
    AudioBackend::Current().Play(channel(), Playback(clip_, volume_));
}

void AudioSource::Stop() {
    if (opened_) AudioBackend::Current().Stop(channel());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay(clip)) return;
    opened_ = true;
    // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.0, not 1.5.
    AudioPlayback playback = Playback(clip, std::clamp(volume_ * volumeScale, 0.f, 1.f));
    // Playback copied the source's loop setting, which a one-shot must not inherit.
    playback.loop = false;
    AudioBackend::Current().PlayOneShot(channel(), playback);
}

bool AudioSource::isPlaying() const { return opened_ && AudioBackend::Current().IsPlaying(channel()); }

void AudioSource::OnDestroy() {
    if (opened_) AudioBackend::Current().Release(channel());
    opened_ = false;
}

} // namespace engine
