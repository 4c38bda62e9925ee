/*
 * Drives AudioSource and AudioClip through short play sequences and checks what reaches the audio
 * backend, mostly by reading the event list of the recording backend. Each test writes its sound
 * files into a temporary resource folder, then loads or names clips by resource path. Time passes,
 * and queued destructions take effect, when the engine is ticked. The installed backend is static
 * state shared by the tests, so the fixture puts the recorder back before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFiles.h"
#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"

using namespace engine;
using Kind = RecordingAudioBackend::Event::Kind;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the engine already exists when the class state is
    // reset. Installing null leaves a recording backend in place.
    void SetUp() override {
        AudioBackend::Install(nullptr);
        ClassState::ResetAll();
    }
    // Runs even when an ASSERT has cut the test short, and before the engine member is destroyed,
    // so a backend installed by a test is out of the way by then.
    void TearDown() override { AudioBackend::Install(nullptr); }

    // The pointer is not an owner: it is good until the source or its object is destroyed. A
    // parent's name becomes part of the source path in the events, as in "Holder/Music".
    AudioSource* Source(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<AudioSource>();
    }
    // Kinds and clips of every event, "Started:tap".
    static std::vector<std::string> Trace() {
        std::vector<std::string> out;
        for (const auto& e : audio_test::Recorder().events()) {
            // VolumeChanged takes the final branch; a kind added to the enum would also print as
            // "Volume" until it gets a branch of its own.
            const char* kind = e.kind == Kind::Started   ? "Started"
                               : e.kind == Kind::OneShot ? "OneShot"
                               : e.kind == Kind::Stopped ? "Stopped"
                                                         : "Volume";
            out.push_back(std::string(kind) + ":" + e.clip);
        }
        return out;
    }
    void Advance(double seconds) {
        // The small margin absorbs rounding in the summed steps, so 0.4 s is 24 frames and not
        // sometimes 25.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) engine.Tick(1.0 / 60.0);
    }

    // Declared before the engine so that it is destroyed after it and the folder outlives whatever
    // the engine still holds. False leaves the default folders out, so a lookup can find just the
    // files a test wrote.
    audio_test::SoundFolder sounds{false};
    Engine engine;
};

TEST_F(AudioSourceTest, ClipsComeFromOggOrWavResourcesAndAreNullWhenMissing) {
    sounds.Wav("Audio/tap", 0.25);
    sounds.File("Audio/both.ogg");
    // Written with the default length of 1 s, so the zero length expected below also shows that
    // the ogg was chosen over it.
    sounds.Wav("Audio/both");
    sounds.File("Audio/note.txt");

    const auto tap = AudioClip::Load("Audio/tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->name(), "tap");
    EXPECT_EQ(tap->file(), sounds.root() / "Audio/tap.wav");
    EXPECT_DOUBLE_EQ(tap->length(), 0.25);

    const auto both = AudioClip::Load("Audio/both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->file().extension(), ".ogg");
    EXPECT_DOUBLE_EQ(both->length(), 0.0);  // an ogg is not timed

    EXPECT_EQ(AudioClip::Load("Audio/note"), nullptr);  // not a sound format
    EXPECT_EQ(AudioClip::Load("Audio/none"), nullptr);
    EXPECT_EQ(AudioClip::FromFile("x", {}), nullptr);
    EXPECT_EQ(AudioClip::FromFile("x", sounds.root() / "Audio/gone.wav"), nullptr);
}

TEST_F(AudioSourceTest, DamagedWavHeadersGiveNoLengthButStillPlay) {
    // A bare tag, a header with no chunks, and a chunk claiming 0x7FFFFFFF bytes with none behind
    // it. The explicit lengths 12 and 20 are needed because the bytes contain zeros, at which a
    // plain string literal conversion would stop.
    for (const std::string& bytes : {std::string("RIFF"), std::string("RIFF\x04\0\0\0WAVE", 12),
                                    std::string("RIFF\x20\0\0\0WAVEjunk\xFF\xFF\xFF\x7F", 20)}) {
        sounds.File("Audio/bad.wav", bytes);
        // Built anew on each pass because the file under the same path has just been overwritten.
        const auto clip = std::make_shared<AudioClip>("bad", "Audio/bad");
        EXPECT_TRUE(clip->available());
        EXPECT_DOUBLE_EQ(clip->length(), 0.0);
    }
}

TEST_F(AudioSourceTest, AClipMadeFromAPathFindsAFileThatArrivesLater) {
    // Constructed directly because Load returns null for a missing file, which would leave no clip
    // to retry with.
    auto clip = std::make_shared<AudioClip>("late", "Audio/late");
    EXPECT_FALSE(clip->available());
    AudioSource* source = Source("Src");
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(audio_test::Recorder().events().empty());
    EXPECT_FALSE(source->isPlaying());

    sounds.Wav("Audio/late");
    // The same clip is played without another SetClip, so the earlier failed lookup must not be
    // remembered.
    source->Play();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Started:late"}));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRecordsTheSourceAndItsSettingsAndReplayCutsOff) {
    sounds.Wav("Audio/a", 5.0);
    sounds.Wav("Audio/b", 5.0);
    GameObject* holder = GameObject::Create("Holder");
    AudioSource* source = Source("Music", holder->transform());
    source->SetLoop(true);
    source->SetVolume(1.7f);
    // Volume is clamped at 1, so 1.7 reads back as 1.
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    source->SetVolume(0.4f);
    source->SetClip(AudioClip::Load("Audio/a"));
    source->Play();

    const auto& events = audio_test::Recorder().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Started);
    EXPECT_EQ(events[0].source, "Holder/Music");
    EXPECT_EQ(events[0].clip, "a");
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
    EXPECT_FALSE(events[0].mute);
    EXPECT_EQ(events[0].channel, source->channel());

    source->Play();  // from the beginning again
    source->SetClip(AudioClip::Load("Audio/b"));
    EXPECT_EQ(audio_test::Recorder().PlayingClip("Holder/Music"), "a");  // a new clip waits for Play
    source->Play();
    // A replay stops the running clip before starting the next. The second stop names "a", the
    // clip that was sounding, although "b" had already been assigned.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Started:a", "Stopped:a", "Started:a", "Stopped:a", "Started:b"}));
    EXPECT_EQ(audio_test::Recorder().PlayingClip("Holder/Music"), "b");
}

TEST_F(AudioSourceTest, ANullOrMissingClipPlaysNothingAndLeavesTheChannelAlone) {
    sounds.Wav("Audio/a", 5.0);
    AudioSource* source = Source("Src");
    source->Play();  // no clip at all
    source->PlayOneShot(nullptr);
    source->SetClip(AudioClip::Load("Audio/a"));
    source->Play();
    // Assigning and playing an unavailable clip must not stop "a", which is still on the channel;
    // hence the single event at the end.
    source->SetClip(std::make_shared<AudioClip>("gone", "Audio/gone"));
    source->Play();
    source->PlayOneShot(std::make_shared<AudioClip>("gone", "Audio/gone"));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Started:a"}));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneClipEndsByItsLengthALoopAndAnUntimedClipGoOnUntilStopped) {
    sounds.Wav("Audio/short", 0.5);
    sounds.File("Audio/untimed.ogg");
    AudioSource* once = Source("Once");
    AudioSource* looped = Source("Looped");
    AudioSource* untimed = Source("Untimed");
    once->SetClip(AudioClip::Load("Audio/short"));
    looped->SetClip(AudioClip::Load("Audio/short"));
    looped->SetLoop(true);
    untimed->SetClip(AudioClip::Load("Audio/untimed"));
    for (AudioSource* s : {once, looped, untimed}) s->Play();

    Advance(0.4);
    EXPECT_TRUE(once->isPlaying());
    // 24 frames and then 12 more make 0.6 s, past the 0.5 s clip. A length of 0 means unknown, so
    // the untimed clip is not taken as finished at once.
    Advance(0.2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_TRUE(untimed->isPlaying());

    // Clearing drops the events but not the playing state, so the stops below are still recorded
    // for the two sources that are sounding.
    audio_test::Recorder().Clear();
    once->Stop();  // already over: nothing to record
    looped->Stop();
    untimed->Stop();
    untimed->Stop();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Stopped:short", "Stopped:untimed"}));
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_FALSE(untimed->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheScaledVolume) {
    sounds.Wav("Audio/music", 5.0);
    sounds.Wav("Audio/click", 0.1);
    AudioSource* source = Source("Src");
    source->SetVolume(0.5f);
    source->SetLoop(true);
    source->SetClip(AudioClip::Load("Audio/music"));
    source->Play();
    source->PlayOneShot(AudioClip::Load("Audio/click"), 0.5f);

    const auto& events = audio_test::Recorder().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::OneShot);
    EXPECT_EQ(events[1].clip, "click");
    // The source volume times the one-shot scale: 0.5 * 0.5 = 0.25. The source's loop flag is not
    // passed on to the one-shot.
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
    EXPECT_FALSE(events[1].loop);
    EXPECT_EQ(audio_test::Recorder().PlayingClip("Src"), "music");
    EXPECT_EQ(source->clip()->name(), "music");
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachWhatIsPlaying) {
    sounds.Wav("Audio/a", 5.0);
    AudioSource* source = Source("Src");
    source->SetMute(true);
    source->SetClip(AudioClip::Load("Audio/a"));
    source->Play();
    EXPECT_TRUE(audio_test::Recorder().events().back().mute);
    EXPECT_TRUE(source->isPlaying());  // a muted source still plays
    source->SetMute(false);
    source->SetVolume(0.3f);
    source->SetVolume(0.3f);
    const auto& events = audio_test::Recorder().events();
    // One start, one unmute and one volume change. Muting before Play and setting 0.3 a second
    // time add no event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::VolumeChanged);
    EXPECT_FALSE(events[1].mute);
    EXPECT_FLOAT_EQ(events[2].volume, 0.3f);
}

TEST_F(AudioSourceTest, InactiveSourcesDoNotPlayAndSwitchingOffOrDestroyingStops) {
    sounds.Wav("Audio/a", 5.0);
    GameObject* holder = GameObject::Create("Holder");
    AudioSource* a = Source("A", holder->transform());
    AudioSource* b = Source("B");
    for (AudioSource* s : {a, b}) s->SetClip(AudioClip::Load("Audio/a"));

    holder->SetActive(false);
    a->Play();
    b->SetEnabled(false);
    b->Play();
    EXPECT_TRUE(audio_test::Recorder().events().empty());

    // Becoming active again does not carry out the refused Play calls; each source has to be
    // played anew.
    holder->SetActive(true);
    b->SetEnabled(true);
    a->Play();
    b->Play();
    holder->SetActive(false);  // stops A
    EXPECT_FALSE(a->isPlaying());
    Object::Destroy(b->gameObject());
    engine.Tick(1.0 / 60.0);
    // The "a" here is the clip both sources share, not source A, so the last stop is told apart by
    // its source name.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Started:a", "Started:a", "Stopped:a", "Stopped:a"}));
    EXPECT_EQ(audio_test::Recorder().events()[3].source, "B");
}

TEST_F(AudioSourceTest, AnInstalledBackendGetsTheCallsAndNullBringsBackARecorder) {
    struct Calls {
        std::vector<std::string> log;
    };
    // Logs the calls in order into a shared object, which the test can still read after handing
    // the backend over. IsPlaying answers true without logging, so asking does not disturb the
    // expected list.
    class FakeBackend : public AudioBackend {
    public:
        explicit FakeBackend(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
        void Play(Channel, const AudioPlayback& p) override { calls_->log.push_back("play " + p.source); }
        void PlayOneShot(Channel, const AudioPlayback&) override { calls_->log.push_back("shot"); }
        void Stop(Channel) override { calls_->log.push_back("stop"); }
        void SetVolume(Channel, float, bool) override { calls_->log.push_back("volume"); }
        bool IsPlaying(Channel) const override { return true; }
        void Release(Channel) override { calls_->log.push_back("release"); }

    private:
        std::shared_ptr<Calls> calls_;
    };
    auto calls = std::make_shared<Calls>();
    AudioBackend::Install(std::make_unique<FakeBackend>(calls));
    // From here until null is installed, audio_test::Recorder() must not be called: finding no
    // recorder, it would install one in place of the fake.
    EXPECT_EQ(RecordingAudioBackend::Installed(), nullptr);

    sounds.Wav("Audio/a");
    AudioSource* source = Source("Src");
    source->Stop();  // never played: the backend is not bothered
    source->SetClip(AudioClip::Load("Audio/a"));
    source->Play();
    source->SetVolume(0.2f);
    EXPECT_TRUE(source->isPlaying());
    Object::Destroy(source);
    engine.Tick(1.0 / 60.0);
    // The early Stop left no entry. Destroying a playing source stops its channel first and then
    // releases it.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"play Src", "volume", "stop", "release"}));

    AudioBackend::Install(nullptr);
    ASSERT_NE(RecordingAudioBackend::Installed(), nullptr);
    EXPECT_TRUE(RecordingAudioBackend::Installed()->events().empty());
}

TEST_F(AudioSourceTest, ANewProcessStartsWithAnEmptyRecord) {
    sounds.Wav("Audio/a");
    AudioSource* source = Source("Src");
    source->SetClip(AudioClip::Load("Audio/a"));
    source->Play();
    ASSERT_FALSE(audio_test::Recorder().events().empty());
    ClassState::ResetAll();
    // The recorder is fetched again after the reset instead of keeping a reference from before it,
    // so the check does not depend on the same object surviving.
    EXPECT_TRUE(audio_test::Recorder().events().empty());
    EXPECT_TRUE(audio_test::Recorder().StartedClips().empty());
}

} // namespace
