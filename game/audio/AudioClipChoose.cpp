/*
 * Plays the chosen clip through the audio manager, if one exists.
 */
#include "game/audio/AudioClipChoose.h"

#include "game/audio/AudioManager.h"

void AudioClipChoose::PlayAudio() {
    if (AudioManager* manager = AudioManager::I()) manager->PlayAudio(ChoosedAudioClip, NeedTranslate);
}
