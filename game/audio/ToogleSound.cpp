/*
 * Drives the sound switch: Start shows the stored state, a tap flips it, and the own sound is
 * played through the AudioClipChoose on the same object. That component does not check the switch,
 * so the callers of PlayOwnSound test for "on" first.
 */
#include "game/audio/ToogleSound.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/SoundSettings.h"
#include "game/data/ConstantsManager.h"

void ToogleSound::Start() {
    if (engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY) == ConstantsManager::SOUND_ON)
        SetTurnOnPosition();
    else
        SetTurnOffPosition();
    audioClipChoose = GetComponent<AudioClipChoose>();
}

void ToogleSound::PlayOwnSound() {
    // A tap can come before the first frame only from code; look the sound up then.
    if (!audioClipChoose) audioClipChoose = GetComponent<AudioClipChoose>();
    if (audioClipChoose) audioClipChoose->PlayAudio();
}

void ToogleSound::CheckSoundState() {
    // Reads the setting directly because SoundSettings::CheckSoundOn would store -1 over any value
    // but 1.
    if (engine::PlayerPrefs::GetInt(ConstantsManager::SOUND_KEY) == ConstantsManager::SOUND_ON) PlayOwnSound();
}

void ToogleSound::ChangeSoundState() {
    // Flipping comes first, so the tap sounds when effects go on (-1 to 1) and is silent when they
    // go off.
    const int now = SoundSettings::Flip(ConstantsManager::SOUND_KEY);
    if (now == ConstantsManager::SOUND_ON) {
        PlayOwnSound();
        SetTurnOnPosition();
    } else if (now == ConstantsManager::SOUND_OFF) {
        SetTurnOffPosition();
    }
}

void ToogleSound::SetTurnOnPosition() { SetPosition(true); }
void ToogleSound::SetTurnOffPosition() { SetPosition(false); }

void ToogleSound::SetPosition(bool on) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kParameter, on);
}
