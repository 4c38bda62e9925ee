/*
 * Plays the engine's sounds on SDL_mixer channels. Each source takes a channel on first use and
 * keeps it until Release, while one-shots take extra ones that are reclaimed the next time
 * SourceOf runs for that source. taken_ records which mixer channels are handed out, and chunks_
 * owns the decoded clips that sources merely point to.
 */
#include "engine/backend/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::sdl {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("No audio device (") + Mix_GetError() + "); the game runs silent");
        // No backend object exists yet whose destructor could clean up, so the steps done so far
        // are undone by hand.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
    // One entry for each channel the mixer really allocated, so an index in taken_ is a mixer
    // channel number.
    backend->taken_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), false);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Playback stops first, then the chunks are freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::MixVolume(float volume, bool mute) {
    if (mute) return 0;
    // A volume of 0.5 gives 64 of the mixer's 128; values outside 0 to 1 are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// Returns null for a missing clip, an empty path or an unreadable file. A failure is not cached,
// so the next play tries the file again, but unreadable_ keeps it to one log line. The chunk stays
// owned by chunks_.
Mix_Chunk* SdlMixerBackend::Load(const AudioPlayback& playback) {
    if (!playback.clip) return nullptr;
    const std::string file = playback.clip->file().string();
    if (file.empty()) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        if (unreadable_.insert(file).second)
            Log::Error("Sound " + file + " cannot be played (" + Mix_GetError() + ")");
        return nullptr;
    }
    chunks_[file] = chunk;
    return chunk;
}

// Hands out the lowest free channel. When all are taken it doubles the pool, so with 16 in use it
// grows to 32 and returns channel 16. Returns -1 if the mixer gives no more.
int SdlMixerBackend::TakeMixerChannel() {
    for (size_t i = 0; i < taken_.size(); ++i) {
        if (!taken_[i]) {
            taken_[i] = true;
            return static_cast<int>(i);
        }
    }
    const int more = Mix_AllocateChannels(static_cast<int>(taken_.size()) * 2);
    const size_t first = taken_.size();
    taken_.resize(static_cast<size_t>(more), false);
    if (first >= taken_.size()) return -1;
    taken_[first] = true;
    return static_cast<int>(first);
}

// Accepts -1, so a source that never got a channel can be released like any other.
void SdlMixerBackend::FreeMixerChannel(int mixer) {
    if (mixer < 0 || static_cast<size_t>(mixer) >= taken_.size()) return;
    Mix_HaltChannel(mixer);
    taken_[static_cast<size_t>(mixer)] = false;
}

// Creates the source on first use. Its mixer may still be -1 when no channel was to be had, and a
// later call tries again.
SdlMixerBackend::Source& SdlMixerBackend::SourceOf(Channel channel) {
    Source& s = sources_[channel];
    if (s.mixer < 0) s.mixer = TakeMixerChannel();
    // One-shots that have finished give their channels back.
    auto done = std::remove_if(s.oneShots.begin(), s.oneShots.end(), [this](int m) {
        if (Mix_Playing(m)) return false;
        FreeMixerChannel(m);
        return true;
    });
    s.oneShots.erase(done, s.oneShots.end());
    return s;
}

void SdlMixerBackend::Play(Channel channel, const AudioPlayback& playback) {
    Source& s = SourceOf(channel);
    if (s.mixer < 0) return;
    // The old sound ends even when the new clip then fails to load.
    Mix_HaltChannel(s.mixer);
    s.chunk = Load(playback);
    if (!s.chunk) return;
    Mix_Volume(s.mixer, MixVolume(playback.volume, playback.mute));
    if (Mix_PlayChannel(s.mixer, s.chunk, playback.loop ? -1 : 0) < 0) {
        Log::Error(std::string("Sound cannot start: ") + Mix_GetError());
        s.chunk = nullptr;
    }
}

void SdlMixerBackend::PlayOneShot(Channel channel, const AudioPlayback& playback) {
    Mix_Chunk* chunk = Load(playback);
    if (!chunk) return;
    // Comes after Load, so an unplayable clip claims no channel, and before TakeMixerChannel, so
    // this source's finished one-shots are free for reuse.
    Source& s = SourceOf(channel);
    const int mixer = TakeMixerChannel();
    if (mixer < 0) return;
    Mix_Volume(mixer, MixVolume(playback.volume, playback.mute));
    if (Mix_PlayChannel(mixer, chunk, 0) < 0) {
        FreeMixerChannel(mixer);
        return;
    }
    s.oneShots.push_back(mixer);
}

void SdlMixerBackend::Stop(Channel channel) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (s.mixer >= 0) Mix_HaltChannel(s.mixer);
    s.chunk = nullptr;
    // One-shots give their channels back, while the source keeps its own for the next Play.
    for (int m : s.oneShots) FreeMixerChannel(m);
    s.oneShots.clear();
}

void SdlMixerBackend::SetVolume(Channel channel, float volume, bool mute) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    const int v = MixVolume(volume, mute);
    if (it->second.mixer >= 0) Mix_Volume(it->second.mixer, v);
    // Running one-shots take the source's new volume, replacing the one they started with.
    for (int m : it->second.oneShots) Mix_Volume(m, v);
}

bool SdlMixerBackend::IsPlaying(Channel channel) const {
    auto it = sources_.find(channel);
    if (it == sources_.end() || it->second.mixer < 0 || !it->second.chunk) return false;
    // The mixer still names the last chunk after it has ended, so both tests are needed. One-shots
    // do not count as playing.
    return Mix_Playing(it->second.mixer) != 0 && Mix_GetChunk(it->second.mixer) == it->second.chunk;
}

void SdlMixerBackend::Release(Channel channel) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    Stop(channel);
    // Stop has returned the one-shots' channels but not the source's own; the entry is erased last
    // because its channel number is read here.
    FreeMixerChannel(it->second.mixer);
    sources_.erase(it);
}

// Includes the channels of silent sources, which hold theirs until Release.
int SdlMixerBackend::MixerChannelsInUse() const {
    return static_cast<int>(std::count(taken_.begin(), taken_.end(), true));
}

} // namespace engine::sdl
