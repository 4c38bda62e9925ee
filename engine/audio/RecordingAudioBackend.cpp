/*
 * Keeps each channel's latest clip with its start time, and appends events to one shared list.
 * Nothing signals the end of a clip: Sounding works it out from the engine clock on demand, so a
 * clip that runs out leaves no Stopped event. One-shots go into the event list alone, so IsPlaying
 * and PlayingClip do not see them.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
void ClearInstalled() {
    if (RecordingAudioBackend* recorder = RecordingAudioBackend::Installed()) recorder->Reset();
}
} // namespace

// Registers a free function instead of this object, so the callback looks up whichever recorder is
// installed when it runs.
RecordingAudioBackend::RecordingAudioBackend() { ClassState::Register(&ClearInstalled); }

RecordingAudioBackend* RecordingAudioBackend::Installed() {
    // Current fills an empty slot with a recorder, so null here means another kind of backend is
    // installed.
    return dynamic_cast<RecordingAudioBackend*>(&AudioBackend::Current());
}

bool RecordingAudioBackend::Sounding(const ChannelState& state) const {
    if (state.stopped) return false;
    if (state.loop || state.length <= 0.0) return true;
    // Started at 10.0 with length 2.5, a clip sounds at 12.4 and has ended at 12.5.
    return Time::timeAsDouble() - state.startTime < state.length;
}

void RecordingAudioBackend::Record(Event::Kind kind, Channel channel, const ChannelState& state) {
    events_.push_back(Event{kind, channel, state.source, state.clip, state.loop, state.volume, state.mute,
                            Time::timeAsDouble()});
}

void RecordingAudioBackend::Play(Channel channel, const AudioPlayback& playback) {
    if (!playback.clip) return;
    // A new channel's state starts out stopped, so its first Play records no Stopped event.
    ChannelState& state = channels_[channel];
    // Must come before the overwrite below, so that the event names the clip being cut off.
    if (Sounding(state)) Record(Event::Kind::Stopped, channel, state);
    state = ChannelState{playback.source,  playback.clip->name(), playback.loop, playback.volume,
                         playback.mute,    Time::timeAsDouble(),  playback.clip->length(), false};
    Record(Event::Kind::Started, channel, state);
}

void RecordingAudioBackend::PlayOneShot(Channel channel, const AudioPlayback& playback) {
    if (!playback.clip) return;
    ChannelState shot{playback.source, playback.clip->name(), false, playback.volume, playback.mute};
    Record(Event::Kind::OneShot, channel, shot);
}

void RecordingAudioBackend::Stop(Channel channel) {
    const auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    if (Sounding(it->second)) Record(Event::Kind::Stopped, channel, it->second);
    it->second.stopped = true;
}

void RecordingAudioBackend::SetVolume(Channel channel, float volume, bool mute) {
    const auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    ChannelState& state = it->second;
    if (state.volume == volume && state.mute == mute) return;
    state.volume = volume;
    state.mute = mute;
    if (Sounding(state)) Record(Event::Kind::VolumeChanged, channel, state);
}

bool RecordingAudioBackend::IsPlaying(Channel channel) const {
    const auto it = channels_.find(channel);
    return it != channels_.end() && Sounding(it->second);
}

void RecordingAudioBackend::Release(Channel channel) {
    // Stopping first records the Stopped event while the channel's state still exists.
    Stop(channel);
    channels_.erase(channel);
}

void RecordingAudioBackend::Reset() {
    channels_.clear();
    events_.clear();
}

std::vector<std::string> RecordingAudioBackend::StartedClips(std::string_view source) const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if ((e.kind == Event::Kind::Started || e.kind == Event::Kind::OneShot) &&
            (source.empty() || e.source == source))
            out.push_back(e.clip);
    return out;
}

std::string RecordingAudioBackend::PlayingClip(std::string_view source) const {
    // The map is ordered by channel id, so among sounding channels with the same source path the
    // lowest id wins.
    for (const auto& [channel, state] : channels_)
        if (state.source == source && Sounding(state)) return state.clip;
    return {};
}

} // namespace engine
