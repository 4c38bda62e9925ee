/*
 * Checks how the SDL mixer backend hands out channels, using a generated WAV file and SDL's dummy
 * driver, so no sound card is needed. The fixture writes the tone, selects the driver through the
 * environment and then opens the backend, in that order. Its tests play, stop and release numbered
 * sources and compare which ones play with how many mixer channels are in use. The last test does
 * without the fixture, because there opening the backend has to fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::AudioPlayback;
using engine::Log;
using engine::sdl::SdlMixerBackend;

namespace {

// A second of a quiet tone as 16-bit mono PCM.
void WriteWav(const std::filesystem::path& file) {
    // As many samples as the rate gives one second. The sign flips every 50 samples, so a full
    // wave takes 100 and the square tone is about 220 Hz.
    const uint32_t rate = 22050, samples = rate;
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i / 50) % 2 ? 2000 : -2000);
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory; WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 44100 bytes of samples.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

// The mixer on SDL's dummy audio driver: real channels and timing, no sound card.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        std::random_device device;
        folder = std::filesystem::temp_directory_path() / ("lumivex-mixer-" + std::to_string(device()));
        std::filesystem::create_directories(folder);
        WriteWav(folder / "tone.wav");
        // Must be set before Open, which is where the driver is chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixerBackend::Open();
        ASSERT_TRUE(mixer);
    }
    void TearDown() override {
        // The mixer goes first, while the files its clips came from still exist.
        mixer.reset();
        unsetenv("SDL_AUDIODRIVER");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    AudioPlayback Tone(bool loop) const {
        AudioPlayback p;
        p.source = "AudioManager/Music";
        p.clip = AudioClip::FromFile("tone", folder / "tone.wav");
        p.loop = loop;
        return p;
    }

    std::filesystem::path folder;
    std::unique_ptr<SdlMixerBackend> mixer;
};

TEST_F(MixerTest, EachSourcePlaysOnItsOwnChannelAndStopsThere) {
    mixer->Play(1, Tone(true));
    mixer->Play(2, Tone(false));
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_TRUE(mixer->IsPlaying(2));
    EXPECT_EQ(mixer->MixerChannelsInUse(), 2);
    mixer->Stop(2);
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_FALSE(mixer->IsPlaying(2));
    // Playing again replaces what the channel played; it keeps its one channel.
    mixer->Play(1, Tone(false));
    EXPECT_TRUE(mixer->IsPlaying(1));
    // Source 2 was stopped but not released, so it still holds its channel and the count stays at
    // 2.
    EXPECT_EQ(mixer->MixerChannelsInUse(), 2);
}

TEST_F(MixerTest, OneShotsBorrowChannelsThatStopAndReleaseGiveBack) {
    mixer->Play(1, Tone(true));
    for (int i = 0; i < 20; ++i) mixer->PlayOneShot(1, Tone(false));
    // More one-shots than the first sixteen channels: the mixer grew.
    EXPECT_EQ(mixer->MixerChannelsInUse(), 21);
    // A one-shot is not the source's own clip.
    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    // Stop ended the one-shots too and freed their channels; the source keeps its own until
    // Release.
    EXPECT_EQ(mixer->MixerChannelsInUse(), 1);
    mixer->Release(1);
    EXPECT_EQ(mixer->MixerChannelsInUse(), 0);
    // A channel never seen is no fault.
    mixer->Stop(99);
    mixer->SetVolume(99, 0.5f, false);
    mixer->Release(99);
    EXPECT_FALSE(mixer->IsPlaying(99));
}

TEST_F(MixerTest, AnUnreadableClipPlaysNothingAndSaysSoOnce) {
    std::ofstream(folder / "broken.wav") << "not a sound";
    AudioPlayback p = Tone(false);
    p.clip = AudioClip::FromFile("broken", folder / "broken.wav");
    mixer->Play(3, p);
    mixer->Play(3, p);
    mixer->PlayOneShot(3, p);
    EXPECT_FALSE(mixer->IsPlaying(3));
    int lines = 0;
    for (const auto& line : Log::ErrorLines()) lines += line.find("broken.wav") != std::string::npos;
    // Three attempts at the same broken file leave a single error line, so a sound that is
    // triggered often cannot flood the log.
    EXPECT_EQ(lines, 1);
    // A playback without a clip is nothing either.
    mixer->Play(4, AudioPlayback{});
    EXPECT_FALSE(mixer->IsPlaying(4));
}

TEST(MixerWithoutDevice, TheGameRunsSilentWithOneLogLine) {
    Log::SetEcho(false);
    Log::Clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlMixerBackend::Open(), nullptr);
    // Restored before the checks, so a failing ASSERT cannot leave the bad driver name to later
    // tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("the game runs silent"), std::string::npos);
}

} // namespace
