/*
 * Drives the audio manager through headless scenes and judges it by the events that reach the
 * recording backend and by the stored settings. Entering a scene builds the manager, which decides
 * from those settings whether music starts. Effects then go to two further channels, either
 * straight through the manager or through SoundSettings, which consults the sound setting first.
 * Several tests clear the recorder after entering, so that the opening music does not appear among
 * the events they check.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/AudioSingleton.h"
#include "game/audio/SoundSettings.h"
#include "game/audio/AudioSceneFixture.h"

using namespace engine;
using namespace audio_test;
using Kind = RecordingAudioBackend::Event::Kind;

namespace {

using AudioManagerTest = AudioSceneTest;

// With neither key stored, the start writes 1 to both and plays music. The track is picked at
// random, so only the common part of its name is checked.
TEST_F(AudioManagerTest, FirstStartStoresBothSwitchesOnAndStartsALoopingTrack) {
    Enter("Audio");
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), 1);
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 1);
    const auto music = Started(kMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_NE(music[0].find("background_music"), std::string::npos);
    EXPECT_TRUE(Rec().events().front().loop);
    EXPECT_TRUE(AudioManager::I()->MusicAudioSource->isPlaying());
    EXPECT_TRUE(Started(kEffects).empty());
    EXPECT_TRUE(Started(kEffectsTwo).empty());
}

// Music starts only for a stored 1. One existing key is enough to rule out a first start, so a
// missing music key beside a stored sound key stays missing and means silence.
TEST_F(AudioManagerTest, LaterStartsPlayMusicOnlyWhenMusicOnIsOne) {
    struct Case {
        const char* what;
        std::optional<int> music, sound;
        bool plays;
    };
    const std::vector<Case> cases{
        {"music off, sound never set", -1, std::nullopt, false},
        {"music never set, sound off", std::nullopt, -1, false},
        {"music on, sound off", 1, -1, true},
        {"music 0", 0, 1, false},
        {"music 2", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager outlives scene changes and the settings outlive a restart, so both have to
        // be reset, or one case would decide the next.
        runner.Restart();
        PlayerPrefs::DeleteAll();
        if (c.music) PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, *c.music);
        if (c.sound) PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, *c.sound);
        Enter("Audio");
        EXPECT_EQ(Started(kMusic).size(), c.plays ? 1u : 0u);
        // Nothing is written when either key exists.
        EXPECT_EQ(Has(ConstantsManager::MUSIC_KEY), c.music.has_value());
        EXPECT_EQ(Has(ConstantsManager::SOUND_KEY), c.sound.has_value());
        if (c.music) {
            EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), *c.music);
        }
    }
}

// A second entry builds another manager object, but the instance and its music stay with the
// first. The surplus manager component goes at once, its object only when the scene is left.
TEST_F(AudioManagerTest, ReenteringASceneKeepsTheFirstManagerAndTheMusicWithoutABreak) {
    Enter("Audio");
    AudioManager* first = AudioManager::I();
    ASSERT_NE(first, nullptr);
    const std::string track = Rec().PlayingClip(kMusic);
    runner.Seconds(1.0);

    Enter("Audio");
    runner.Frames(2);
    EXPECT_EQ(AudioManager::I(), first);
    EXPECT_TRUE(first->gameObject()->keepAlive());
    // The copy's object stays with the new scene, without its manager.
    const auto holders = [] {
        std::vector<GameObject*> out;
        for (const auto& root : Engine::Require().roots())
            if (root->name() == "AudioManager") out.push_back(root.get());
        return out;
    }();
    // The survivor comes first among the roots, so index 1 is the copy. These raw pointers are
    // good only until the next scene change takes the copy away.
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[1]->GetComponent<AudioManager>(), nullptr);
    EXPECT_NE(holders[1]->GetComponent<AudioSingleton>(), nullptr);

    Enter("Settings");  // the copy goes with its scene; the first one plays on
    runner.Frames(2);
    EXPECT_EQ(AudioManager::I(), first);
    EXPECT_EQ(Started(kMusic).size(), 1u);
    EXPECT_EQ(Count(Kind::Stopped, kMusic), 0u);
    EXPECT_EQ(Rec().PlayingClip(kMusic), track);
    // Its clip table survived the copies' departure.
    first->PlayAudioTwo(u"hint", false);
    EXPECT_EQ(Started(kEffectsTwo), (std::vector<std::string>{"hint"}));
}

TEST_F(AudioManagerTest, EachEffectCutsOffOnlyItsOwnChannel) {
    Enter("Audio");
    AudioManager* audio = AudioManager::I();
    Rec().Clear();
    audio->PlayAudioTwo(u"wrong_word", false);
    audio->PlayAudio(u"button_click", false);
    // Half a second is well inside the two-second clips, so wrong_word is still playing when hint
    // replaces it, and its stop must be recorded before the new start.
    runner.Seconds(0.5);
    audio->PlayAudioTwo(u"hint", false);

    std::vector<std::string> two;
    for (const auto& e : Rec().events())
        if (e.source == kEffectsTwo) two.push_back((e.kind == Kind::Started ? "+" : "-") + e.clip);
    EXPECT_EQ(two, (std::vector<std::string>{"+wrong_word", "-wrong_word", "+hint"}));
    EXPECT_EQ(Count(Kind::Stopped, kEffects), 0u);
    EXPECT_EQ(Rec().PlayingClip(kEffects), "button_click");
    EXPECT_FALSE(Rec().PlayingClip(kMusic).empty());
}

TEST_F(AudioManagerTest, MissingClipsPlayNothingAndLeaveTheChannelAsItWas) {
    sounds.Remove("Audio/level.wav");
    Enter("Audio");
    AudioManager* audio = AudioManager::I();
    audio->PlayAudio(u"tap", false);
    Rec().Clear();
    audio->PlayAudio(u"no_such_clip", false);  // not in the table
    audio->PlayAudio(u"level", false);         // in the table, no file
    audio->PlayAudio(u"", false);
    audio->PlayAudioTwo(u"Tap", false);        // names match exactly
    audio->PlayAudio(u"tap", true);            // no translated file of that name
    // An unplayable request must fail before the channel is touched; stopping first would cut off
    // tap, which began before the recorder was cleared.
    EXPECT_TRUE(Rec().events().empty());
    EXPECT_EQ(Rec().PlayingClip(kEffects), "tap");

    // The file arrives with the content: the same manager finds it.
    sounds.Wav("Audio/level", 1.0);
    // The earlier miss must not be remembered, or the clip would stay silent for as long as this
    // manager lives.
    audio->PlayAudio(u"level", false);
    EXPECT_EQ(Started(kEffects), (std::vector<std::string>{"level"}));
}

// Three losses in turn: no track files, no clip table, then no AudioSingleton at all. The defaults
// are still written, and the calls have to return with nothing recorded.
TEST_F(AudioManagerTest, WithoutTracksOrATableNoMusicStartsAndNothingFails) {
    sounds.Remove("Audio/background_music_1.wav");
    sounds.Remove("Audio/background_music_2.wav");
    Enter("Audio");
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), 1);
    EXPECT_TRUE(Started(kMusic).empty());

    AudioManager* audio = AudioManager::I();
    audio->gameObject()->GetComponent<AudioSingleton>()->AudioClipsDB.reset();
    audio->PlayRandomMusic();
    audio->PlayAudio(u"tap", false);
    audio->StopRandomMusic();
    Object::Destroy(audio->gameObject()->GetComponent<AudioSingleton>());
    runner.Frames(1);
    audio->PlayRandomMusic();
    audio->PlayAudioTwo(u"tap", false);
    EXPECT_TRUE(Rec().events().empty());
}

TEST_F(AudioManagerTest, RandomMusicChoosesOnlyTracksAboutEvenlyAndStopKeepsTheClip) {
    Enter("Audio");
    AudioManager* audio = AudioManager::I();
    // The fixed seed makes the 400 picks repeatable. An even choice gives about 200 per track with
    // a standard deviation of sqrt(400 * 0.25) = 10, so a floor of 150 leaves wide room and still
    // catches a lopsided choice.
    Random::InitState(7);
    Rec().Clear();
    for (int i = 0; i < 400; ++i) audio->PlayRandomMusic();
    std::map<std::string, int> picks;
    for (const std::string& clip : Started(kMusic)) ++picks[clip];
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_GT(picks["background_music_1"], 150);
    EXPECT_GT(picks["background_music_2"], 150);

    audio->StopRandomMusic();
    EXPECT_FALSE(audio->MusicAudioSource->isPlaying());
    EXPECT_NE(audio->MusicAudioSource->clip(), nullptr);
    // The first-frame track and 399 chosen ones were cut off, and the last one stopped.
    EXPECT_EQ(Count(Kind::Stopped, kMusic), 401u);
}

// Anything but a stored 1 is silenced and replaced by -1, a missing key included. With 5 stored,
// PlayAudioTwo returns false and writes -1, so PlayAudio already meets the rewritten value.
TEST_F(AudioManagerTest, TheSoundRuleSilencesAndRewritesEveryValueButOne) {
    Enter("Audio");
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool plays;
        int after;
    };
    const std::vector<Case> cases{
        {"on", 1, true, 1}, {"off", -1, false, -1}, {"zero", 0, false, -1},
        {"missing", std::nullopt, false, -1}, {"other", 5, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteKey(ConstantsManager::SOUND_KEY);
        if (c.stored) PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, *c.stored);
        Rec().Clear();
        EXPECT_EQ(SoundSettings::PlayAudioTwo(u"right_word"), c.plays);
        EXPECT_EQ(SoundSettings::PlayAudio(u"open_picture_free"), c.plays);
        EXPECT_EQ(Started(kEffectsTwo).size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Started(kEffects).size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), c.after);
    }
}

// No scene is entered, so there is no manager: even a stored 1 gives false, while a 0 is still
// rewritten to -1.
TEST_F(AudioManagerTest, TheSoundRuleWithoutAManagerStillRewritesTheSetting) {
    PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, 1);
    EXPECT_FALSE(SoundSettings::PlayAudio(u"tap"));
    PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, 0);
    EXPECT_FALSE(SoundSettings::PlayAudioTwo(u"tap"));
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), -1);
}

// The two files use different folder layouts, the language inside Audio and Audio inside the
// language. Under Russian, greeting is found directly and farewell falls back to English; under
// English nothing falls back to Russian, so greeting is silent.
TEST_F(AudioManagerTest, TranslatedClipsComeInTheLanguageElseInEnglish) {
    sounds.Wav("Localization/Audio/Russian/greeting", 1.0);
    sounds.Wav("Localization/English/Audio/farewell", 1.0);
    Enter("Localized");
    AudioManager* audio = AudioManager::I();
    LocalizationManager::Localization(u"Russian");
    Rec().Clear();
    audio->PlayAudio(u"greeting", true);
    audio->PlayAudioTwo(u"farewell", true);
    audio->PlayAudio(u"greeting", false);  // untranslated: not in the table
    ASSERT_EQ(Rec().events().size(), 2u);
    EXPECT_EQ(Rec().events()[0].clip, "greeting");
    EXPECT_EQ(Rec().events()[0].source, kEffects);
    EXPECT_EQ(Rec().events()[1].clip, "farewell");
    EXPECT_EQ(Rec().events()[1].source, kEffectsTwo);

    LocalizationManager::Localization(u"English");
    Rec().Clear();
    audio->PlayAudio(u"greeting", true);  // only in Russian
    EXPECT_TRUE(Rec().events().empty());

    // A button sound asks for the translation when it is marked so.
    auto* choose = audio->gameObject()->AddComponent<AudioClipChoose>();
    choose->ChoosedAudioClip = u"farewell";
    choose->NeedTranslate = true;
    choose->PlayAudio();
    EXPECT_EQ(Started(kEffects), (std::vector<std::string>{"farewell"}));
}

// Loading through the engine takes effect at the end of a frame, unlike Enter, which also runs the
// new scene's first frame. The manager therefore has to reach its clip table without waiting for
// Start.
TEST_F(AudioManagerTest, EffectsBeforeTheFirstFrameFindTheTable) {
    PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, -1);
    PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, 1);
    runner.engine().LoadScene("Audio");
    runner.Frames(1);  // loaded at the end of this frame; no Start yet
    ASSERT_NE(AudioManager::I(), nullptr);
    AudioManager::I()->PlayAudioTwo(u"right_word", false);
    EXPECT_EQ(Started(kEffectsTwo), (std::vector<std::string>{"right_word"}));
}

} // namespace
