/*
 * Plays a button's own sound when effects are on, and can flip the sound setting without touching
 * any graphic.
 */
#include "game/audio/ToogleSoundd.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/SoundSettings.h"
#include "game/audio/ToogleSound.h"
#include "game/data/ConstantsManager.h"

void ToogleSoundd::Start() { audioClipChoose = GetComponent<AudioClipChoose>(); }

void ToogleSoundd::PlayOwnSound() {
    // Repeats the lookup from Start while the reference is empty, so a call before the first frame
    // still finds the sound.
    if (!audioClipChoose) audioClipChoose = GetComponent<AudioClipChoose>();
    if (audioClipChoose) audioClipChoose->PlayAudio();
}

void ToogleSoundd::CheckSoundState() {
    if (engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY) == ConstantsManager::SOUND_ON) PlayOwnSound();
}

void ToogleSoundd::ChangeSoundState() {
    if (SoundSettings::Flip(ConstantsManager::SOUND_KEY) == ConstantsManager::SOUND_ON) PlayOwnSound();
}
