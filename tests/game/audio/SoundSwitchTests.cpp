/*
 * Taps the music and sound switches of the Settings scene and follows the result through the
 * stored setting, the animator parameter, the knob and the recorded audio. A tap negates the
 * stored number, so 1 and -1 swap while 0 stays. Music reacts to its switch at once; the sound
 * setting matters when an effect is requested. Further tests cover switches without a graphic, the
 * negation itself and the layout of the rows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/AudioSceneFixture.h"
#include "game/audio/SoundSettings.h"
#include "game/audio/ToogleMusic.h"
#include "game/audio/ToogleSound.h"
#include "game/audio/ToogleSoundd.h"

using namespace engine;
using namespace audio_test;
using Kind = RecordingAudioBackend::Event::Kind;

namespace {

constexpr const char* kMusicSwitch = "Canvas/Settings/MusicSwitch";
constexpr const char* kSoundSwitch = "Canvas/Settings/SoundSwitch";

// Adds readers for what a switch shows. Both need a scene that contains the path, so Enter comes
// first. KnobX is a local position, which makes on and off mirror images around 0.
class SoundSwitchTest : public AudioSceneTest {
protected:
    bool Param(const char* path, const char* parameter) const {
        return runner.Find(path)->GetComponent<Animator>()->GetBool(parameter);
    }
    float KnobX(const char* path) const {
        return runner.Find(std::string(path) + "/Track/Knob")->transform()->localPosition().x;
    }
};

TEST_F(SoundSwitchTest, MusicSwitchStopsAndRestartsTheMusicAtOnceAndSlidesItsKnob) {
    Enter("Settings");
    runner.Frames(1);
    EXPECT_TRUE(Param(kMusicSwitch, ToogleMusic::kParameter));
    // Time for the knob to finish sliding, so that onX is its resting place and the off position
    // can be compared with its exact negative.
    runner.Seconds(0.3);
    const float onX = KnobX(kMusicSwitch);
    EXPECT_GT(onX, 0.f);

    ASSERT_TRUE(runner.Tap(kMusicSwitch));
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), -1);
    EXPECT_EQ(Count(Kind::Stopped, kMusic), 1u);
    EXPECT_TRUE(Rec().PlayingClip(kMusic).empty());
    EXPECT_FALSE(Param(kMusicSwitch, ToogleMusic::kParameter));
    runner.Seconds(0.3);
    EXPECT_FLOAT_EQ(KnobX(kMusicSwitch), -onX);

    ASSERT_TRUE(runner.Tap(kMusicSwitch));
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), 1);
    EXPECT_EQ(Started(kMusic).size(), 2u);  // a freshly chosen track from its beginning
    EXPECT_FALSE(Rec().PlayingClip(kMusic).empty());
    EXPECT_TRUE(Param(kMusicSwitch, ToogleMusic::kParameter));
    EXPECT_TRUE(Started(kEffects).empty());  // the music switch has no tap sound
}

// The tap down to -1 is silent and the tap back to 1 plays button_click, so the new value decides,
// not the old one.
TEST_F(SoundSwitchTest, SoundSwitchPlaysItsSoundOnlyWhenTurnedOn) {
    Enter("Settings");
    runner.Frames(1);
    EXPECT_TRUE(Param(kSoundSwitch, ToogleSound::kParameter));

    ASSERT_TRUE(runner.Tap(kSoundSwitch));
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), -1);
    EXPECT_FALSE(Param(kSoundSwitch, ToogleSound::kParameter));
    EXPECT_TRUE(Started(kEffects).empty());

    ASSERT_TRUE(runner.Tap(kSoundSwitch));
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 1);
    EXPECT_TRUE(Param(kSoundSwitch, ToogleSound::kParameter));
    EXPECT_EQ(Started(kEffects), (std::vector<std::string>{"button_click"}));
    EXPECT_EQ(Started(kMusic).size(), 1u);  // the music is not touched
}

// A stored 0 shows as off, like -1. Both keys are set before entering, so no first-start defaults
// replace them, and displaying the sound setting must not turn 0 into -1 as
// SoundSettings::PlayAudio does.
TEST_F(SoundSwitchTest, SwitchesShowTheStoredStateOnTheirFirstFrameWithoutTouchingTheMusic) {
    PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, -1);
    PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, 0);
    Enter("Settings");
    runner.Frames(1);
    EXPECT_FALSE(Param(kMusicSwitch, ToogleMusic::kParameter));
    EXPECT_FALSE(Param(kSoundSwitch, ToogleSound::kParameter));
    EXPECT_TRUE(Rec().events().empty());
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 0);  // showing a switch writes nothing
}

// Negating 0 gives 0 again, so a tap cannot bring either switch out of the off state, and no audio
// event follows.
TEST_F(SoundSwitchTest, ASettingOfZeroStaysZeroAndNothingElseChanges) {
    PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, 0);
    PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, 0);
    Enter("Settings");
    runner.Frames(1);
    ASSERT_TRUE(runner.Tap(kMusicSwitch));
    ASSERT_TRUE(runner.Tap(kSoundSwitch));
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), 0);
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 0);
    EXPECT_TRUE(Rec().events().empty());
    EXPECT_FALSE(Param(kMusicSwitch, ToogleMusic::kParameter));
}

// Button sounds obey the setting without rewriting it: after the tap a stored 0 is still 0,
// whereas SoundSettings::PlayAudio would leave -1.
TEST_F(SoundSwitchTest, ButtonSoundsFollowTheSwitchAndWriteNothing) {
    Enter("Settings");
    struct Case {
        int stored;
        bool plays;
    };
    for (const Case c : {Case{1, true}, Case{-1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, c.stored);
        Rec().Clear();
        ASSERT_TRUE(runner.Tap("Canvas/Back"));
        EXPECT_EQ(Started(kEffects).size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), c.stored);
    }
}

// Restart empties the recorder but keeps the settings. Since the keys exist, the new start does
// not put the defaults back; it finds -1 for music and plays nothing.
TEST_F(SoundSwitchTest, TheMusicChoiceSurvivesARestart) {
    Enter("Settings");
    ASSERT_TRUE(runner.Tap(kMusicSwitch));
    runner.Restart();
    Enter("Audio");
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), -1);
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 1);
    EXPECT_TRUE(Rec().events().empty());
}

// These components have no Animator or knob to drive, so changing the setting and playing audio
// must not depend on one.
TEST_F(SoundSwitchTest, SwitchesWithoutAGraphicStillFlipAndPlay) {
    Enter("Audio");
    auto* bare = GameObject::Create("Bare");
    auto* music = bare->AddComponent<ToogleMusic>();
    bare->AddComponent<AudioClipChoose>()->ChoosedAudioClip = u"tap";
    auto* sound = bare->AddComponent<ToogleSound>();
    auto* plain = bare->AddComponent<ToogleSoundd>();
    runner.Frames(1);

    music->ChangeMusicState();
    EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), -1);
    EXPECT_TRUE(Rec().PlayingClip(kMusic).empty());
    music->ChangeMusicState();
    EXPECT_FALSE(Rec().PlayingClip(kMusic).empty());

    // Both sound components work on the same key. From 1, sound flips it to -1, plain flips it to
    // 1 and plays tap, then plain flips it to -1; the two checks leave it there, so one effect is
    // recorded in all.
    sound->ChangeSoundState();  // off
    plain->ChangeSoundState();  // on again, with the own sound
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), 1);
    plain->ChangeSoundState();  // off, silent
    plain->CheckSoundState();
    sound->CheckSoundState();
    EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), -1);
    EXPECT_EQ(Started(kEffects), (std::vector<std::string>{"tap"}));
}

// Whatever is stored gets negated, so 7 becomes -7, and a missing key is written as 0. The
// smallest int has no positive counterpart and negating it would overflow, which is undefined for
// signed integers, so the result stops at the largest int.
TEST(SoundSettingsFlip, NegatesTheStoredValue) {
    HeadlessRunner runner(HeadlessRunner::Options{});
    struct Case {
        std::optional<int> stored;
        int after;
    };
    for (const Case c : {Case{1, -1}, Case{-1, 1}, Case{0, 0}, Case{std::nullopt, 0}, Case{7, -7},
                         Case{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}}) {
        PlayerPrefs::DeleteKey("Switch");
        if (c.stored) PlayerPrefs::SetInt("Switch", *c.stored);
        EXPECT_EQ(SoundSettings::Flip("Switch"), c.after);
        EXPECT_EQ(PlayerPrefs::GetInt("Switch"), c.after);
    }
}

TEST_F(SoundSwitchTest, RowsAreLargeTapTargetsWithCaptionsInTheFirstScene) {
    Enter("Settings");
    runner.Frames(1);
    // The expected captions are the settings_music and settings_sound rows of the fixture's
    // English table.
    const std::vector<std::pair<const char*, std::u16string>> rows{{kMusicSwitch, u"Music"}, {kSoundSwitch, u"Sound"}};
    for (const auto& [path, caption] : rows) {
        SCOPED_TRACE(path);
        const Vec2 size = runner.Find(path)->transform()->size();
        EXPECT_GE(size.x, 120.f);
        EXPECT_GE(size.y, 120.f);
        // The first scene builds its captions before any table is loaded: they must not end up
        // marked as missing keys.
        const auto* text = runner.Find(std::string(path) + "/Caption")->GetComponent<Text>();
        EXPECT_EQ(text->text(), caption);
        EXPECT_NE(text->color(), Color::Red());
    }
}

} // namespace
