#pragma once
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}
class AudioClipsDB;
class AudioManager;
class AudioSingleton;

// Scene content of the audio: the audio manager object that every scene creates (after the data
// and localisation managers), the music and sound switches of the settings pop-up, and the tap
// sound of a button.

// The game's clip table. Files are looked up when a clip is first played, from "Audio/<name>"
// (.ogg or .wav); a clip whose file is missing plays nothing.
std::shared_ptr<AudioClipsDB> BuildAudioClipsDB();

struct AudioManagerParts {
    // "AudioManager", a root object with the sources "Music", "Effects" and "EffectsTwo" below it.
    engine::GameObject* object = nullptr;
    // In a re-loaded scene this copy removes itself when it wakes; AudioManager::I() stays the first.
    AudioManager* manager = nullptr;
    AudioSingleton* singleton = nullptr;
};
AudioManagerParts BuildAudioManager();

struct SoundSwitchParts {
    // "MusicSwitch" (ToogleMusic) and "SoundSwitch" (ToogleSound): each a whole row that takes the tap.
    engine::GameObject* music = nullptr;
    engine::GameObject* sound = nullptr;
};
// A settings switch row of 720 x 140 at local y: a rounded panel (the row is the button), an icon
// from `iconPath` (left out when null or when it cannot be loaded), the caption by key and an on/off track whose
// knob the row's animator slides on the boolean `parameter`.
engine::GameObject* BuildSwitchRow(engine::Transform* parent, const char* name, float y, const char16_t* captionKey,
                                   const char* iconPath, const char* parameter);

// Two rows of 720 x 140 centred on the parent, music on top, 172 units apart.
SoundSwitchParts BuildSoundSwitches(engine::Transform* parent);

// Gives a button (an object with an engine::Button) the tap sound `clipName`, played on the first
// effect channel when effects are on. It is one of the button's tap handlers, so removing them
// all removes the sound too.
void AddButtonSound(engine::GameObject* buttonObject, std::u16string clipName = u"button_click");
