// The local advertising service, analytics sink and application-services platform.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAppServices.h"
#include "support/FrameLoop.h"

namespace engine {
namespace {

using Fill = LocalAdvertising::Fill;

// ParseBehaviour gives a behaviour or, for a text it refuses, no value and an error that lists the
// accepted forms.
TEST(LocalAdvertisingBehaviour, EveryModeOfTheOptionParsesAndNonsenseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        Fill fill;
        const char* message;
        uint32_t seed;
    };
    // Modes that give no message get "No fill", and those without a seed get 0. A seed must be
    // digits to the end, so "random:7x" fails, and the case of letters matters, so "Filled" fails.
    // In refused rows the last three columns are only fillers, as the loop goes on before reading
    // them.
    const Case cases[] = {
        {"filled", true, Fill::Always, "No fill", 0},
        {"never", true, Fill::Never, "No fill", 0},
        {"fail", true, Fill::Fail, "No fill", 0},
        {"fail:Network error", true, Fill::Fail, "Network error", 0},
        {"random:42", true, Fill::Random, "No fill", 42},
        {"random:", false, Fill::Always, "", 0},
        {"random:-1", false, Fill::Always, "", 0},
        {"random:7x", false, Fill::Always, "", 0},
        {"Filled", false, Fill::Always, "", 0},
        {"", false, Fill::Always, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto parsed = LocalAdvertising::ParseBehaviour(c.text, &error);
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find("filled, never, fail[:MESSAGE] or random:SEED"), std::string::npos);
            continue;
        }
        EXPECT_EQ(parsed->fill, c.fill);
        EXPECT_EQ(parsed->message, c.message);
        EXPECT_EQ(parsed->seed, c.seed);
    }
}

// Ties the shared advertising service to a headless runner whose clock the tests move by hand, and
// to a recorder for the events. The service is reached through Shared() while the recorder lives
// for one test, so the handlers that point at the recorder have to be gone before it is.
class LocalAdvertisingTest : public ::testing::Test {
protected:
    LocalAdvertisingTest() : runner(HeadlessRunner::Options{}) {}
    // The worker may still be raising into the recorder: it finishes, and the handlers go, first.
    ~LocalAdvertisingTest() override {
        // A destructor's body runs before the members are destroyed, so r and runner still exist
        // during both calls.
        ads.WaitForDeliveries();
        ads.Reset();
    }
    LocalAdvertising& ads = LocalAdvertising::Shared();
    HeadlessRunner runner;

    // Records which events came, with the thread each came on.
    struct Recorder {
        // Events are added on the service's worker thread and taken on the test's thread, so both
        // lists are changed under this lock.
        std::mutex mutex;
        std::vector<std::string> events;
        std::vector<std::thread::id> threads;
        void Add(std::string event) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(event));
            threads.push_back(std::this_thread::get_id());
        }
        // Hands over the events so far and leaves the list empty, so each check sees just what
        // came since the last one. The thread ids stay, which lets a test check them all at its
        // end.
        std::vector<std::string> Take() {
            std::lock_guard lock(mutex);
            return std::exchange(events, {});
        }
    };
    Recorder r;
    // The handlers keep a reference to the recorder, which must therefore outlive the
    // subscriptions. The reward's contents are dropped; only its arrival is noted.
    void Watch(RewardBasedVideoAd& video, Recorder& r) {
        video.OnAdLoaded.Subscribe([&r] { r.Add("loaded"); });
        video.OnAdFailedToLoad.Subscribe([&r](std::string m) { r.Add("failed: " + m); });
        video.OnAdOpening.Subscribe([&r] { r.Add("opening"); });
        video.OnAdStarted.Subscribe([&r] { r.Add("started"); });
        video.OnAdRewarded.Subscribe([&r](AdReward) { r.Add("rewarded"); });
        video.OnAdClosed.Subscribe([&r] { r.Add("closed"); });
        video.OnAdLeavingApplication.Subscribe([&r] { r.Add("left"); });
    }
};

TEST_F(LocalAdvertisingTest, AVideoLoadsOnTheGameClockPaysAfterItsCountdownAndEveryEventComesFromTheWorker) {
    auto video = ads.RewardBasedVideo();
    Watch(*video, r);
    video->LoadAd(AdRequest().AddTestDevice("A"), "unit");
    // Stops 0.05 seconds before the load is due; the next step of 0.1 ends 0.05 seconds after it.
    // Time moves only through the runner, so the test does not depend on the machine's speed.
    runner.Seconds(LocalAdvertising::kLoadSeconds - 0.05);
    EXPECT_FALSE(video->IsLoaded());
    runner.Seconds(0.1);
    EXPECT_TRUE(video->IsLoaded());
    // The state changes on the game clock, but the events come from the worker, so the test waits
    // for them before it takes the list.
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_EQ(r.Take(), std::vector<std::string>{"loaded"});

    video->Show();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::RewardedVideo);
    // Showing uses up the loaded video; another needs a new LoadAd.
    EXPECT_FALSE(video->IsLoaded());
    ads.LeaveApplication();
    // 0.1 seconds short of the countdown, so nothing is paid yet. The 0.2 seconds further down
    // pass the end by 0.1.
    runner.Seconds(LocalAdvertising::kRewardedSeconds - 0.1);
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"opening", "started", "left"}));
    EXPECT_FALSE(ads.Shown().rewarded);
    runner.Seconds(0.2);
    EXPECT_TRUE(ads.Shown().rewarded);
    ads.Close();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::None);
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"rewarded", "closed"}));
    // Read without the lock, which is fine once the deliveries have been waited for. The list was
    // not emptied by Take, so it covers the six events from "loaded" to "closed".
    for (const std::thread::id id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(LocalAdvertisingTest, AVideoClosedEarlyPaysNothing) {
    auto video = ads.RewardBasedVideo();
    Watch(*video, r);
    video->LoadAd(AdRequest(), "unit");
    runner.Seconds(1.0);
    video->Show();
    runner.Seconds(1.0);
    ads.Close();
    // Runs the clock for a whole countdown after the close, to show that closing ended the
    // countdown and no late reward turns up.
    runner.Seconds(LocalAdvertising::kRewardedSeconds);
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
}

TEST_F(LocalAdvertisingTest, TheFailureModesEndALoadAsTheyName) {
    auto video = ads.RewardBasedVideo();
    Watch(*video, r);
    ads.SetBehaviour({Fill::Fail, "Network error", 0});
    video->LoadAd(AdRequest(), "unit");
    runner.Seconds(1.0);
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_EQ(r.Take(), std::vector<std::string>{"failed: Network error"});
    EXPECT_FALSE(video->IsLoaded());

    // With Never the load stays open: after ten seconds there is neither a "loaded" nor a "failed"
    // event.
    ads.SetBehaviour({Fill::Never, "", 0});
    video->LoadAd(AdRequest(), "unit");
    runner.Seconds(10.0);
    ASSERT_TRUE(ads.WaitForDeliveries());
    EXPECT_TRUE(r.Take().empty());
    EXPECT_FALSE(video->IsLoaded());
    // Show without a loaded video does nothing, so no advert is on the screen.
    video->Show();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::None);

    // A request after a load that never ends starts afresh.
    ads.SetBehaviour({});
    video->LoadAd(AdRequest(), "unit");
    runner.Seconds(1.0);
    EXPECT_TRUE(video->IsLoaded());
}

TEST_F(LocalAdvertisingTest, TheRandomMixIsTheSameForTheSameSeedAndHoldsEveryOutcome) {
    // Makes 24 loads one after another and notes 1 for a loaded advert, 0 for any other result.
    // Setting the behaviour restarts the sequence, so a second run with seed 7 must match the
    // first.
    auto outcomes = [&](uint32_t seed) {
        ads.SetBehaviour({Fill::Random, "No fill", seed});
        std::vector<int> seen;
        for (int i = 0; i < 24; ++i) {
            auto ad = ads.CreateInterstitial("unit");
            ad->LoadAd(AdRequest());
            runner.Seconds(1.0);
            seen.push_back(ad->IsLoaded() ? 1 : 0);
            ad->Destroy();
        }
        return seen;
    };
    const std::vector<int> first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // Equal runs alone would also pass if each load ended the same way, so both results must
    // occur.
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 0), 0);
}

TEST_F(LocalAdvertisingTest, InterstitialsShowOnceTheVideoKindClosesOnlyAfterItsCountdownAndADestroyedOneIsSilent) {
    // The unit name decides the kind: an interstitial made for this unit is shown as
    // InterstitialVideo, and others as Interstitial.
    ads.SetVideoInterstitialUnit("video-unit");
    // Atomic because the handlers add to them on the worker thread.
    std::atomic<int> closed = 0, opened = 0;
    auto plain = ads.CreateInterstitial("plain-unit");
    auto video = ads.CreateInterstitial("video-unit");
    for (auto* ad : {plain.get(), video.get()}) {
        ad->OnAdClosed.Subscribe([&closed] { ++closed; });
        ad->OnAdOpening.Subscribe([&opened] { ++opened; });
        ad->LoadAd(AdRequest());
    }
    runner.Seconds(1.0);
    ASSERT_TRUE(plain->IsLoaded() && video->IsLoaded());

    plain->Show();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::Interstitial);
    EXPECT_TRUE(ads.Shown().canClose);
    video->Show();  // one advert at a time
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::Interstitial);
    ads.Close();
    plain->Show();  // shown once
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::None);

    // The Show refused while the plain advert was up did not use up this load, so the video can
    // still be shown.
    video->Show();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::InterstitialVideo);
    // Has no effect while the video's countdown runs, as the unchanged kind shows.
    ads.Close();
    EXPECT_EQ(ads.Shown().kind, LocalAdvertising::Kind::InterstitialVideo);
    runner.Seconds(LocalAdvertising::kVideoInterstitialSeconds + 0.1);
    EXPECT_TRUE(ads.Shown().canClose);
    // Destroyed while on the screen (its opening raised already): it closes, but raises nothing more.
    ASSERT_TRUE(ads.WaitForDeliveries());
    video->Destroy();
    ads.Close();
    ASSERT_TRUE(ads.WaitForDeliveries());
    // Two openings, one for each advert, as the refused Show calls raised nothing. The one close
    // is the plain advert's, since the video was destroyed before it closed.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.loads().size(), 2u);
}

TEST(LocalAnalyticsTest, EachEventIsOneJsonLineWithItsTimeAndNameAppendedAtOnce) {
    // The time is in milliseconds since 1970, in UTC; the last three digits, 123, become the
    // fraction of the second.
    EXPECT_EQ(LocalAnalytics::Line("Tutorial click on the picture", 1798171383123),
              R"({"time":"2026-12-25T04:03:03.123Z","event":"Tutorial click on the picture"})");
    // A newline in a name is written as an escape, which keeps the event on one line of the file.
    EXPECT_EQ(LocalAnalytics::Line("a \"quoted\"\nname", 0), R"({"time":"1970-01-01T00:00:00.000Z","event":"a \"quoted\"\nname"})");

    HeadlessRunner runner(HeadlessRunner::Options{});
    LocalAnalytics sink;
    sink.LogEvent("one");
    sink.LogEvent("two");
    // Read while the sink is still alive, so the lines must have reached the file without waiting
    // for the sink to be destroyed.
    std::ifstream in(*LocalAnalytics::FilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"one")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("event":"two")"), std::string::npos);
}

TEST(LocalAnalyticsTest, AFileThatCannotBeWrittenLogsOneErrorLineForTheRun) {
    HeadlessRunner runner(HeadlessRunner::Options{});
    Log::Clear();
    std::filesystem::create_directories(*LocalAnalytics::FilePath());  // a folder where the file should be
    LocalAnalytics sink;
    // Each of the three events fails to be written, but the log must hold one line and not three.
    for (int i = 0; i < 3; ++i) sink.LogEvent("lost");
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("Analytics events cannot be written"), std::string::npos);
}

TEST(LocalAppServicesTest, TheCheckAnswersOnAnotherThreadAvailableUnlessToldOtherwise) {
    HeadlessRunner runner(HeadlessRunner::Options{});
    for (const bool available : {true, false}) {
        LocalAppServices::SetAvailable(available);
        // -1 means no answer yet. The answers are cast from the status enum, where 0 stands for
        // available.
        std::atomic<int> status = -1;
        std::atomic<bool> otherThread = false;
        const auto main = std::this_thread::get_id();
        AppServices::Current().CheckAndFixDependenciesAsync([&](AppServices::DependencyStatus s) {
            // Set before status, because the wait below ends as soon as status changes and
            // otherThread is read right after.
            otherThread = std::this_thread::get_id() != main;
            status = static_cast<int>(s);
        });
        ASSERT_TRUE(lumivex::test::RunFramesUntil(runner.engine(), [&] { return status >= 0; }));
        EXPECT_TRUE(otherThread);
        EXPECT_EQ(status == 0, available);
    }
}

} // namespace
} // namespace engine
