/*
 * Keeps the music setting, the music itself and the switch graphic in step. Start sets the graphic
 * from the stored value and leaves the music alone; a tap flips the value first and then acts on
 * the result.
 */
#include "game/audio/ToogleMusic.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundSettings.h"
#include "game/data/ConstantsManager.h"

void ToogleMusic::Start() {
    if (engine::PlayerPrefs::GetInt(ConstantsManager::MUSIC_KEY) == ConstantsManager::MUSIC_ON)
        SetTurnOnPositionMusic();
    else
        SetTurnOffPositionMusic();
}

void ToogleMusic::ChangeMusicState() {
    // A stored 0 flips to 0, which matches neither branch, so music and graphic stay as they are.
    const int now = SoundSettings::Flip(ConstantsManager::MUSIC_KEY);
    AudioManager* manager = AudioManager::I();
    if (now == ConstantsManager::MUSIC_ON) {
        if (manager) manager->PlayRandomMusic();
        SetTurnOnPositionMusic();
    } else if (now == ConstantsManager::MUSIC_OFF) {
        if (manager) manager->StopRandomMusic();
        SetTurnOffPositionMusic();
    }
}

void ToogleMusic::SetTurnOnPositionMusic() { SetPosition(true); }
void ToogleMusic::SetTurnOffPositionMusic() { SetPosition(false); }

void ToogleMusic::SetPosition(bool on) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kParameter, on);
}
