#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}
class AudioSingleton;
class ToogleMusic;

// The game's music and sound effects for the whole run: one music channel and two effect
// channels, so that a word sound and a button sound can play over each other. The first manager
// keeps its object across scene loads; copies that come with a re-loaded scene remove themselves.
// It does not look at the sound switch: callers of effects follow the "SoundOn" rule
// (SoundSettings); the music switch is read here on the first frame.
class AudioManager : public engine::Component {
public:
    // The kept manager; null before the first one is created.
    static AudioManager* I() { return _instance.get(); }
    inline static bool forDestroy = false;

    // A music switch wired with the scene; nothing uses it.
    engine::Ref<ToogleMusic> ToogleMusicScript = nullptr;
    engine::Ref<engine::AudioSource> EffectsAudioSource = nullptr;
    engine::Ref<engine::AudioSource> EffectsAudioSourceTwo = nullptr;
    engine::Ref<engine::AudioSource> MusicAudioSource = nullptr;

    // The named clip on the first / second effect channel, from the clip database or, when
    // NeedTranslate is set, in the current language. A missing clip plays nothing.
    void PlayAudio(std::u16string_view audioName, bool NeedTranslate);
    void PlayAudioTwo(std::u16string_view audioName, bool NeedTranslate);
    // A randomly chosen track whose name contains "background_music", from its beginning.
    void PlayRandomMusic();
    void StopRandomMusic();

    std::string TypeName() const override { return "AudioManager"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayAudioBase(std::u16string_view audioName, bool NeedTranslate, engine::AudioSource* EffectsAudioS);
    std::shared_ptr<engine::AudioClip> FindClip(std::u16string_view audioName, bool NeedTranslate);
    // AudioDB, looked up now if an effect comes before the first frame.
    AudioSingleton* Database();
    static void ResetClassState();

    engine::Ref<AudioSingleton> AudioDB = nullptr;
    inline static engine::Ref<AudioManager> _instance{};
};
