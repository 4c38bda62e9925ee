/*
 * Supplies the scene builders and the test base shared by the audio tests. The constructor fixes
 * the device language and fills a private sound folder; Enter then loads a registered scene and
 * runs one frame, and static helpers read back the stored settings and the recorded events. A test
 * that wants the first frame to see other settings or missing files has to arrange them before
 * Enter.
 */
#pragma once
// Headless scenes with the game's audio objects: "Audio" (the manager alone), "Settings" (the
// manager, the two switches and a button with a tap sound) and "Localized" (the localisation
// manager first, then the audio manager). Every clip of the game's table has a silent WAV in a
// private resource folder; music tracks are long, effects two seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundFiles.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/data/ConstantsManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/shell/scenes/AudioObjects.h"

namespace audio_test {

// Object paths by which the recorder's events name the manager's three sources; they must match
// what BuildAudioManager creates, or the queries find nothing.
inline constexpr const char* kMusic = "AudioManager/Music";
inline constexpr const char* kEffects = "AudioManager/Effects";
inline constexpr const char* kEffectsTwo = "AudioManager/EffectsTwo";
inline const std::vector<std::string> kEffectNames{"tap",  "hint",        "right_word",        "wrong_word",
                                                   "open_picture_free", "open_picture_coins", "level", "button_click"};

inline void RegisterAudioScenes() {
    engine::SceneManager::Register("Audio", 0, [] { BuildAudioManager(); });
    engine::SceneManager::Register("Settings", 1, [] {
        engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        BuildAudioManager();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080.f, 1920.f});
        auto* settings = engine::GameObject::Create("Settings", canvas->transform());
        BuildSoundSwitches(settings->transform());
        auto* back = engine::GameObject::Create("Back", canvas->transform());
        back->transform()->SetLocalPosition({0.f, -600.f, 0.f});
        back->transform()->SetSize({160.f, 160.f});
        back->AddComponent<engine::Image>();
        back->AddComponent<engine::Button>();
        AddButtonSound(back);
    });
    engine::SceneManager::Register("Localized", 2, [] {
        engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        BuildAudioManager();
    });
}

class AudioSceneTest : public ::testing::Test {
protected:
    AudioSceneTest() {
        // The override outlives the test object unless it is reset, hence the destructor. It makes
        // English the starting language whatever machine runs the tests.
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        for (const std::string& name : kEffectNames) sounds.Wav("Audio/" + name, 2.0);
        sounds.Wav("Audio/background_music_1", 60.0);
        sounds.Wav("Audio/background_music_2", 60.0);
        sounds.File("Localization/English.csv", "Key,English\nsettings_music,Music\nsettings_sound,Sound\n");
        sounds.File("Localization/Russian.csv", "Key,Russian\nplay,Играть\n");
    }
    ~AudioSceneTest() override { engine::DeviceInfo::ResetOverrides(); }

    // Static because it is called while the members are still being initialised, before the
    // constructor body runs.
    static engine::HeadlessRunner::Options Options() {
        engine::HeadlessRunner::Options o;
        o.registerScenes = RegisterAudioScenes;
        return o;
    }
    // Loads the scene and runs its first frame.
    void Enter(const std::string& scene) {
        runner.LoadScene(scene);
        runner.Frames(1);
    }

    // The number alone does not tell a missing key from a stored one; pair it with Has where that
    // matters.
    static int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    static bool Has(const char* key) { return engine::PlayerPrefs::HasKey(key); }
    // Clearing the recorder drops its past events, but PlayingClip still reports a clip that was
    // started earlier and is still running.
    static engine::RecordingAudioBackend& Rec() { return Recorder(); }
    static std::vector<std::string> Started(const char* source) { return Recorder().StartedClips(source); }
    // Counts from the last Clear of the recorder, not from the start of the test.
    static size_t Count(engine::RecordingAudioBackend::Event::Kind kind, const char* source) {
        size_t n = 0;
        for (const auto& e : Recorder().events())
            if (e.kind == kind && e.source == source) ++n;
        return n;
    }

    // Declared before runner so that the folder is there before the engine and outlives it, since
    // members are destroyed in reverse order.
    SoundFolder sounds{false};
    engine::HeadlessRunner runner{Options()};
};

} // namespace audio_test
