/*
 * Plays effects by name on two channels and a random music track on a third. Effects go through
 * PlayAudioBase, which gets a clip from FindClip and hands it to the channel; an unwired channel
 * or a missing clip ends the call before the channel is touched. Database() fetches the
 * AudioSingleton on first use, so playing does not depend on Start having run.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AudioSingleton.h"
#include "game/data/ConstantsManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/shell/KeepAlive.h"

namespace {
constexpr std::string_view kMusicMark = "background_music";
}

void AudioManager::ResetClassState() {
    // Both statics are reset together: a forDestroy left true would keep the next first manager
    // out of _instance.
    _instance.reset();
    forDestroy = false;
}

void AudioManager::Awake() {
    engine::ClassState::Register(&AudioManager::ResetClassState);
    if (!forDestroy) _instance = this;
    KeepAlive::Apply(forDestroy, this);
}

void AudioManager::Start() {
    Database();
    using engine::PlayerPrefs;
    // The defaults are written when neither switch was ever stored. If just the sound switch
    // exists, the music switch reads 0, which is not "on", and no music starts.
    if (!PlayerPrefs::HasKey(ConstantsManager::MUSIC_KEY) && !PlayerPrefs::HasKey(ConstantsManager::SOUND_KEY)) {
        PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, ConstantsManager::MUSIC_ON);
        PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_ON);
        PlayRandomMusic();
    } else if (PlayerPrefs::GetInt(ConstantsManager::MUSIC_KEY) == ConstantsManager::MUSIC_ON) {
        PlayRandomMusic();
    }
}

AudioSingleton* AudioManager::Database() {
    if (!AudioDB) AudioDB = GetComponent<AudioSingleton>();
    return AudioDB.get();
}

void AudioManager::PlayAudio(std::u16string_view audioName, bool NeedTranslate) {
    PlayAudioBase(audioName, NeedTranslate, EffectsAudioSource.get());
}

void AudioManager::PlayAudioTwo(std::u16string_view audioName, bool NeedTranslate) {
    PlayAudioBase(audioName, NeedTranslate, EffectsAudioSourceTwo.get());
}

std::shared_ptr<engine::AudioClip> AudioManager::FindClip(std::u16string_view audioName, bool NeedTranslate) {
    const std::string name = engine::Utf16To8(audioName);
    // A translated clip comes straight from its file, so this path works without a database.
    if (NeedTranslate) return engine::AudioClip::FromFile(name, LocalizationManager::GetAudioClip(audioName));
    const AudioSingleton* holder = Database();
    if (!holder || !holder->AudioClipsDB) return nullptr;
    return holder->AudioClipsDB->FindClip(name);
}

void AudioManager::PlayAudioBase(std::u16string_view audioName, bool NeedTranslate,
                                 engine::AudioSource* EffectsAudioS) {
    if (!EffectsAudioS) return;
    std::shared_ptr<engine::AudioClip> clip = FindClip(audioName, NeedTranslate);
    if (!clip) return;
    EffectsAudioS->SetClip(std::move(clip));
    EffectsAudioS->Play();
}

void AudioManager::PlayRandomMusic() {
    const AudioSingleton* holder = Database();
    if (!MusicAudioSource || !holder || !holder->AudioClipsDB) return;
    const auto tracks = holder->AudioClipsDB->ClipsContaining(kMusicMark);
    if (tracks.empty()) return;
    // The pick is used as an index, so the upper bound has to be exclusive: three tracks give 0 to
    // 2.
    const int pick = engine::Random::Range(0, static_cast<int>(tracks.size()));
    MusicAudioSource->SetClip(tracks[static_cast<size_t>(pick)]);
    MusicAudioSource->Play();
}

void AudioManager::StopRandomMusic() {
    if (MusicAudioSource) MusicAudioSource->Stop();
}
