/*
 * Reads and writes the stored switches and gates untranslated effects on them. Both play calls run
 * CheckSoundOn before looking for the manager, so a value other than 1 is rewritten even when
 * there is no manager.
 */
#include "game/audio/SoundSettings.h"

#include <limits>

#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/data/ConstantsManager.h"

bool SoundSettings::CheckSoundOn() {
    if (engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY) == ConstantsManager::SOUND_ON) return true;
    engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_OFF);
    return false;
}

bool SoundSettings::PlayAudio(std::u16string_view audioName) {
    if (!CheckSoundOn()) return false;
    AudioManager* manager = AudioManager::I();
    if (!manager) return false;
    // PlayAudio reports nothing back, so the true below means the request was passed on; a clip
    // that is not found still gives true.
    manager->PlayAudio(audioName, false);
    return true;
}

bool SoundSettings::PlayAudioTwo(std::u16string_view audioName) {
    if (!CheckSoundOn()) return false;
    AudioManager* manager = AudioManager::I();
    if (!manager) return false;
    manager->PlayAudioTwo(audioName, false);
    return true;
}

int SoundSettings::Flip(const char* key) {
    // The smallest int has no negation; it stays "neither on nor off" at the far end instead.
    const int stored = engine::PlayerPrefs::GetInt(key);
    const int negated = stored == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -stored;
    engine::PlayerPrefs::SetInt(key, negated);
    return engine::PlayerPrefs::GetInt(key);
}
