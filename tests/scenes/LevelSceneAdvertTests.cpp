// Rewarded videos and interstitials in the level scene, on the local advertising service with its
// overlay on the kept object. The service raises its events on its worker thread.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/categories/DialogCntrl.h"
#include "game/services/Interstitial_Cntrl.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/scenes/ServicesObject.h"
#include "support/LocalAds.h"
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;
using engine::LocalAdvertising;
using test_support::LocalAds;

namespace {

// Object paths as runner.Find and runner.Tap take them. The overlay sits under Services and not
// under Canvas, so it is still found after a level scene has been replaced.
constexpr const char* kNoVideoPopup = "Canvas/PopupForInternetConnectionSceneTwo";
constexpr const char* kBankPopup = "Canvas/BankPanelMain";
constexpr const char* kOverlay = "Services/AdOverlay";
constexpr const char* kClose = "Services/AdOverlay/Card/CloseButton";

// A letter in the pool has cell -1; a letter already in the answer row names its cell there, as
// the locked-letters test does.
std::shared_ptr<DisplayingLetter> Letter(int slot, int cell, char16_t c, bool locked = false) {
    auto l = std::make_shared<DisplayingLetter>(slot, cell, c);
    l->IsLocked = locked;
    return l;
}

// Compares whole lines over the entire log, so a message with a suffix must be given in full, and
// an expected count of 1 also shows that the event was not handled twice.
size_t CountLog(const std::string& line) {
    size_t n = 0;
    for (const auto& l : engine::Log::Lines())
        if (l.text == line) ++n;
    return n;
}

// Counts requests, whether or not they brought an advert. The record outlives a later UseLocalAds
// call, which is why the failed-load test expects 2 after switching the fill.
size_t LoadsOf(std::string_view unit) {
    size_t n = 0;
    for (const auto& load : LocalAds().loads())
        if (load.unitId == unit) ++n;
    return n;
}

} // namespace

class LevelAdvertTest : public LevelSceneTest {
protected:
    // The fill is set before the test body runs. A test that wants another one calls UseLocalAds
    // again before PlayBall, because the scene requests its adverts as it starts.
    LevelAdvertTest() { test_support::UseLocalAds("filled"); }

    // "Ball" from a known pool (visible slots 2,3,4 / 9,10,11), the kept object made first as the
    // loading scene makes it, and time for the adverts to load.
    void PlayBall(std::vector<std::shared_ptr<DisplayingLetter>> cells = {}) {
        auto level = CategoryNamed(kSport)->Levels[0];
        // The interstitial test solves this level and then calls PlayBall again, so the completed
        // flag has to be cleared each time.
        level->IsCompleted = false;
        // The word uses slots 0, 1, 2 and 4; x and q are spare letters.
        level->LettersInPool = {Letter(0, -1, u'B'), Letter(1, -1, u'a'), Letter(2, -1, u'l'),
                                Letter(3, -1, u'x'), Letter(4, -1, u'l'), Letter(5, -1, u'q')};
        level->LettersInWordContainer = std::move(cells);
        // The kept object survives scene loads, so a second PlayBall in the same test finds it and
        // must not build another.
        if (!runner.Find(kServicesObject)) BuildServicesObject();
        Play(kSport);
        Settle(LocalAdvertising::kLoadSeconds + 0.1);
    }
    // Game time passes, then the events the worker raised meanwhile reach the game.
    void Settle(double seconds) {
        // Time has to pass first: the worker raises its events while the clock runs, and
        // delivering before that would find nothing.
        runner.Seconds(seconds);
        test_support::DeliverAdEvents(runner.engine());
    }
    bool Shown(const char* popup) const {
        const auto* object = runner.Find(popup);
        // Pop-ups slide into place, so position tells whether one is shown. The comparison is
        // exact, so let the slide end before asking; callers wait half a second. A pop-up that
        // does not exist counts as not shown.
        return object && object->transform()->localPosition().y == object->GetComponent<DialogCntrl>()->TargetPositionY;
    }
    // A failed ASSERT here ends this helper but not the test that called it, so later failures in
    // that test may only be consequences of the first.
    void WatchForCoins() {
        ASSERT_TRUE(runner.Tap(kCoins));
        runner.Seconds(0.5);
        ASSERT_TRUE(runner.Tap(std::string(kBankPopup) + "/PrimaryButton"));
        runner.Frames(1);
        ASSERT_TRUE(Active(kOverlay));
    }
    // To the end of the countdown, the reward handed over, and closed.
    void WatchToTheEnd() {
        Settle(LocalAdvertising::kRewardedSeconds + 0.1);
        runner.Frames(1);
        ASSERT_TRUE(runner.Tap(kClose));
        test_support::DeliverAdEvents(runner.engine());
        EXPECT_FALSE(Active(kOverlay));
    }
    // Looked up on each call, since the component belongs to the current scene and a pointer kept
    // over a scene load would go stale. Null when the scene has no such object.
    ShowRewarded* Rewarded() const {
        engine::GameObject* object = runner.Find("ShowRewarded");
        return object ? object->GetComponent<ShowRewarded>() : nullptr;
    }
};

TEST_F(LevelAdvertTest, AHintVideoRevealsOneLetterForFreeAndTheNextCoinsVideoPaysTenAgain) {
    PlayBall();
    const int coins = Coins();
    ASSERT_TRUE(runner.Tap(kRewarded));
    runner.Frames(1);
    ASSERT_TRUE(Active(kOverlay));
    // The overlay takes the taps meant for the pool, and does nothing with them.
    EXPECT_FALSE(runner.Tap(Slot(3)));
    EXPECT_EQ(RowShows(), u"");
    WatchToTheEnd();
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_EQ(Coins(), coins);
    // These counts are read before the second video is watched, which would log the same lines
    // again.
    EXPECT_EQ(CountLog("HandleRewardBasedVideoOpened event received"), 1u);
    EXPECT_EQ(CountLog("HandleRewardBasedVideoStarted event received"), 1u);
    EXPECT_EQ(CountLog("HandleRewardBasedVideoClosed event received"), 1u);

    // The close asked for the next video at once; it pays coins, saved.
    EXPECT_EQ(LoadsOf(BuildSettings::kRewardedUnitId), 2u);
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    WatchForCoins();
    WatchToTheEnd();
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(SavedState().CurrentPlayer->Coins, coins + 10);
    // The row still shows the single letter: the first reward used up the hint request, so the
    // second went to the coins.
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(LevelAdvertTest, AVideoClosedEarlyPaysNothingAndAHintVideoClosedSoLeavesTheNextRewardAHint) {
    PlayBall();
    const int coins = Coins();
    ASSERT_TRUE(runner.Tap(kRewarded));
    runner.Frames(1);
    // One second is shorter than the countdown, so the close below comes before any reward is
    // earned.
    Settle(1.0);
    runner.Frames(1);
    ASSERT_TRUE(runner.Tap(kClose));
    test_support::DeliverAdEvents(runner.engine());
    EXPECT_EQ(RowShows(), u"");
    EXPECT_EQ(Coins(), coins);

    // The next video, watched for coins, still pays the hint that was asked for.
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    // The coin button does not clear the hint request left by the abandoned video. The reward
    // therefore reveals B, and the coins stay as they were.
    WatchForCoins();
    WatchToTheEnd();
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_EQ(Coins(), coins);
}

TEST_F(LevelAdvertTest, AHintRewardWithEveryLetterLockedRevealsNothingAndTheNextVideoPaysCoins) {
    // Three of four locked: one hint video locks the last, a second finds nothing to reveal.
    PlayBall({Letter(0, 0, u'B', true), Letter(1, 1, u'a', true), Letter(2, 2, u'l', true)});
    // The row shows capitals although the letters were given as B, a, l.
    ASSERT_EQ(RowShows(), u"BAL");
    const int coins = Coins();
    // Called on the component directly, so the test does not depend on the button being within
    // reach once the word is complete.
    Rewarded()->ShowAdsToUserForAHint();
    runner.Frames(1);
    WatchToTheEnd();
    ASSERT_EQ(RowShows(), u"BALL");
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    // Nothing is left to reveal, yet this reward still uses up the hint request. If it did not,
    // the last video would pay another hint and no coins.
    Rewarded()->ShowAdsToUserForAHint();
    runner.Frames(1);
    WatchToTheEnd();
    EXPECT_EQ(RowShows(), u"BALL");
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    Rewarded()->ShowAdsToUser();
    runner.Frames(1);
    WatchToTheEnd();
    // Ten coins come from the last video. The prize comes from the first one, whose hint put in
    // the fourth letter and so completed the level.
    EXPECT_EQ(Coins(), coins + 10 + ConstantsManager::PRIZE_FOR_COMPLETE_LEVEL);
}

TEST_F(LevelAdvertTest, AFailedLoadIsLoggedAndNotRetriedUntilTheNextScene) {
    test_support::UseLocalAds("fail:Network error");
    PlayBall();
    EXPECT_EQ(CountLog("HandleRewardBasedVideoFailedToLoad event received with message: Network error"), 1u);
    // Ten seconds without a second request show that a failure does not start a retry by itself.
    Settle(10.0);
    EXPECT_EQ(LoadsOf(BuildSettings::kRewardedUnitId), 1u);
    ASSERT_TRUE(runner.Tap(kRewarded));
    runner.Seconds(0.5);
    EXPECT_TRUE(Shown(kNoVideoPopup));
    EXPECT_FALSE(Active(kOverlay));

    // A new scene asks again.
    test_support::UseLocalAds("filled");
    runner.LoadScene("TestPlay");
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    EXPECT_EQ(LoadsOf(BuildSettings::kRewardedUnitId), 2u);
    EXPECT_EQ(CountLog("HandleRewardBasedVideoLoaded event received"), 1u);
}

TEST_F(LevelAdvertTest, LeavingTheSceneWhileAVideoLoadsLeavesOnlyTheNewScenesHandlers) {
    auto level = CategoryNamed(kSport)->Levels[0];
    BuildServicesObject();
    Play(kSport);
    // Shorter than the load time, so the request is still open when the scene is replaced.
    runner.Seconds(0.1);
    runner.LoadScene("TestPlay");
    runner.Frames(2);
    const auto video = engine::AdvertisingService::Current().RewardBasedVideo();
    // The video object is shared by both scenes. If the first scene had left its handlers on it,
    // the counts would be 2 and the line below would be logged twice.
    EXPECT_EQ(video->OnAdLoaded.Count(), 1u);
    EXPECT_EQ(video->OnAdRewarded.Count(), 1u);
    Settle(LocalAdvertising::kLoadSeconds + 0.1);
    EXPECT_EQ(CountLog("HandleRewardBasedVideoLoaded event received"), 1u);
    EXPECT_TRUE(video->IsLoaded());
}

// A service whose events the test raises from a thread of its own, in any order and any number.
class ScriptedVideo : public engine::RewardBasedVideoAd {
public:
    void LoadAd(const engine::AdRequest&, const std::string&) override { ++loads; }
    // Reports itself loaded from the start, so these tests need no load time and Show is reached
    // at once.
    bool IsLoaded() const override { return true; }
    void Show() override { ++shows; }
    int loads = 0, shows = 0;
};
class ScriptedService : public engine::AdvertisingService {
public:
    void Initialize(const std::string&) override {}
    // Hands out the same object on every call, so the events a test raises on it reach the
    // handlers the game registered.
    std::shared_ptr<engine::RewardBasedVideoAd> RewardBasedVideo() override { return video; }
    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string&) override { return nullptr; }
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
};

class ScriptedAdvertTest : public LevelSceneTest {
protected:
    // The service member is declared further down but is already built here, because member
    // initialisers run before the constructor body.
    ScriptedAdvertTest() { engine::AdvertisingService::Install(service); }
    // Takes the scripted service out again so that it does not carry over into the next test.
    ~ScriptedAdvertTest() override { engine::AdvertisingService::Install(nullptr); }
    void OnThread(const std::function<void()>& raise) {
        std::thread thread(raise);
        // Joining makes the order certain: when this returns, the handlers have run on the other
        // thread and whatever they queued for the main thread is waiting.
        thread.join();
    }
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
};

TEST_F(ScriptedAdvertTest, ARewardPaysOnceWhateverTheOrderAndNumberOfItsEvents) {
    struct Case {
        const char* name;
        std::vector<const char*> events;
    };
    // Every row must pay exactly ten coins. A close that comes first must not cancel the reward,
    // and a repeated reward must not pay again.
    const Case cases[] = {
        {"reward, close", {"reward", "close"}},
        {"close, reward", {"close", "reward"}},
        {"reward twice", {"reward", "reward", "close"}},
        {"close twice, reward twice", {"close", "close", "reward", "reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(kSport);
        ScriptedVideo& video = *service->video;
        const int coins = Coins();
        ASSERT_TRUE(runner.Tap(kCoins));
        runner.Seconds(0.5);
        ASSERT_TRUE(runner.Tap(std::string("Canvas/BankPanelMain") + "/PrimaryButton"));
        ASSERT_EQ(video.shows, 1);
        for (const char* event : c.events)
            OnThread([&video, event] {
                if (std::string(event) == "reward") video.OnAdRewarded.Raise({"coins", 10.0});
                else video.OnAdClosed.Raise();
            });
        // The handlers only queue their work from the foreign thread; this frame carries it out on
        // the main thread.
        runner.Frames(1);
        EXPECT_EQ(Coins(), coins + 10);
        // The service is shared by all the cases, so the count starts again for the check on shows
        // in the next one.
        video.shows = 0;
    }
}

TEST_F(ScriptedAdvertTest, AnEventAfterItsSceneHasGoneTouchesNothing) {
    Play(kSport);
    ScriptedVideo& video = *service->video;
    const int coins = Coins();
    ASSERT_TRUE(runner.Tap(kCoins));
    runner.Seconds(0.5);
    ASSERT_TRUE(runner.Tap(std::string("Canvas/BankPanelMain") + "/PrimaryButton"));
    // Raised in the frame the scene is left, after that frame's hand-over: the next frame's finds
    // the handler's copy gone.
    bool armed = true;
    // The hook stays registered after it has fired, and the exchange makes it raise the reward
    // once. It refers to locals of this test, so they must outlive the last frame run here.
    runner.engine().AddFrameHook([&](float) {
        if (std::exchange(armed, false)) OnThread([&video] { video.OnAdRewarded.Raise({"coins", 10.0}); });
    });
    runner.LoadScene(ConstantsManager::START_SCENE);
    ASSERT_FALSE(armed);
    // Exactly one entry shows that the reward was queued while the old scene's handler was still
    // attached, and that it has not been handed over yet.
    ASSERT_EQ(engine::MainThreadQueue::Shared().Pending(), 1u);
    runner.Frames(2);
    EXPECT_EQ(engine::MainThreadQueue::Shared().Pending(), 0u);
    EXPECT_EQ(Coins(), coins);
    // Raised after: no handler is left.
    EXPECT_EQ(video.OnAdRewarded.Count(), 0u);
    OnThread([&video] {
        video.OnAdRewarded.Raise({"coins", 10.0});
        video.OnAdClosed.Raise();
    });
    runner.Frames(1);
    EXPECT_EQ(Coins(), coins);
}

// ---- interstitials ----------------------------------------------------------------------

TEST_F(LevelAdvertTest, EveryThirdNextLevelShowsAnInterstitialAndEveryNinthTheVideoKind) {
    struct Case {
        const char* fill;
        int before;
        LocalAdvertising::Kind shown;
        int after;
    };
    // The counter goes up by one on each next level: 2 becomes 3 and shows the plain kind, while 8
    // becomes 9, shows the video kind and wraps to 0. It moves on in the same way when no advert
    // is available.
    const Case cases[] = {
        {"filled", 0, LocalAdvertising::Kind::None, 1},
        {"filled", 2, LocalAdvertising::Kind::Interstitial, 3},
        {"filled", 5, LocalAdvertising::Kind::Interstitial, 6},
        {"filled", 8, LocalAdvertising::Kind::InterstitialVideo, 0},
        {"never", 2, LocalAdvertising::Kind::None, 3},
        {"never", 8, LocalAdvertising::Kind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fill) + " from " + std::to_string(c.before));
        test_support::UseLocalAds(c.fill);
        // Set before PlayBall so that the next-level tap below counts on from this value.
        Player().showInterstitial = c.before;
        PlayBall();
        TapLetters(u"Ball");
        runner.Seconds(2.0);
        ASSERT_TRUE(runner.Tap(kNextLevel));
        runner.Frames(1);
        EXPECT_EQ(LocalAds().Shown().kind, c.shown);
        EXPECT_EQ(Active(kOverlay), c.shown != LocalAdvertising::Kind::None);
        EXPECT_EQ(SavedState().CurrentPlayer->showInterstitial, c.after);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TestPlay");
        if (c.shown == LocalAdvertising::Kind::None) continue;
        // Drawn over the next level, which takes no tap until it closes.
        EXPECT_FALSE(runner.Tap(Slot(3)));
        EXPECT_EQ(RowShows(), u"");
        if (c.shown == LocalAdvertising::Kind::InterstitialVideo) {
            // The video kind offers no close button until its time has run out; the plain kind can
            // be closed at once.
            EXPECT_FALSE(Active(kClose));
            runner.Seconds(LocalAdvertising::kVideoInterstitialSeconds + 0.1);
        }
        ASSERT_TRUE(runner.Tap(kClose));
        runner.Frames(1);
        EXPECT_FALSE(Active(kOverlay));
        EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
    }
}

TEST_F(LevelAdvertTest, AfterEachCloseAFreshAdvertOfThatKindIsLoading) {
    PlayBall();
    Interstitial_Cntrl* adverts = Interstitial_Cntrl::instance.get();
    ASSERT_TRUE(adverts);
    // Loading the scene has already made requests, so the rounds are measured against these
    // starting counts.
    const size_t plain = LoadsOf(BuildSettings::kInterstitialNoVideoUnitId);
    const size_t video = LoadsOf(BuildSettings::kInterstitialVideoUnitId);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Calling the controller directly passes by the next-level counter, so each kind can be
        // shown at will.
        adverts->ShowInterstitialNoVideo();
        runner.Frames(1);
        ASSERT_TRUE(runner.Tap(kClose));
        test_support::DeliverAdEvents(runner.engine());
        EXPECT_EQ(LoadsOf(BuildSettings::kInterstitialNoVideoUnitId), plain + round);
        adverts->ShowInterstitialVideo();
        runner.Seconds(LocalAdvertising::kVideoInterstitialSeconds + 0.1);
        ASSERT_TRUE(runner.Tap(kClose));
        test_support::DeliverAdEvents(runner.engine());
        EXPECT_EQ(LoadsOf(BuildSettings::kInterstitialVideoUnitId), video + round);
        // Loaded again after the load time, and shown again.
        Settle(LocalAdvertising::kLoadSeconds + 0.1);
    }
    adverts->ShowInterstitialNoVideo();
    EXPECT_EQ(LocalAds().Shown().kind, LocalAdvertising::Kind::Interstitial);
    // Both requests mark the 15 devices of 32 digits and the simulator.
    EXPECT_EQ(LocalAds().loads().back().testDevices, 16u);
}

TEST_F(LevelAdvertTest, ASecondInterstitialControllerDestroysItsOwnObject) {
    PlayBall();
    Interstitial_Cntrl* first = Interstitial_Cntrl::instance.get();
    ASSERT_TRUE(first);
    engine::GameObject::Create("SecondAdverts")->AddComponent<Interstitial_Cntrl>();
    // Gives the second controller time to start, find the instance taken and have its object
    // removed.
    runner.Frames(2);
    EXPECT_EQ(runner.Find("SecondAdverts"), nullptr);
    EXPECT_EQ(Interstitial_Cntrl::instance.get(), first);
    // The level's next scene has its own.
    runner.LoadScene("TestPlay");
    runner.Frames(2);
    // Checked apart from the comparison below, which would also hold if the instance were null and
    // the object had no controller.
    EXPECT_NE(Interstitial_Cntrl::instance.get(), nullptr);
    EXPECT_EQ(Interstitial_Cntrl::instance.get(), runner.Find("Interstitial_Cntrl")->GetComponent<Interstitial_Cntrl>());
}
