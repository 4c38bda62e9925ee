// The coins video of the category selection, and the kept object's services, on the game's own
// scenes and the local services.
#include <algorithm>

#include "engine/platform/LocalAppServices.h"
#include "game/services/FBAnalyticsManager.h"
#include "game/shell/scenes/ServicesObject.h"
#include "support/FrameLoop.h"
#include "support/LocalAds.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;
using engine::LocalAdvertising;

namespace {
const std::string kBank = Popup("BankCategoryScreen");
const std::string kNoConnection = Popup("PopupForInternetConnection");
constexpr const char* kOverlay = "Services/AdOverlay";
constexpr const char* kClose = "Services/AdOverlay/Card/CloseButton";
} // namespace

class HubAdvertTest : public CategorySelectionSceneTest {
protected:
    // Goes from the hub's plus button through the bank panel to its video button. A failed ASSERT
    // here returns from this helper only, so the calling test carries on with its own checks.
    void OpenCoinsVideo() {
        ASSERT_TRUE(runner.Tap(kPlus));
        runner.Seconds(0.6);
        ASSERT_TRUE(runner.Tap(kBank + "/PrimaryButton"));
        runner.Frames(1);
    }
};

TEST_F(HubAdvertTest, WithoutAVideoTheCoinsPanelGivesWayToTheNoVideoPopupAndPaysNothing) {
    for (const char* fill : {"never", "fail"}) {
        SCOPED_TRACE(fill);
        // The kind of ad supply is chosen before the services object is built, and both are set up
        // anew in each round.
        test_support::UseLocalAds(fill);
        BuildServicesObject();
        Enter();
        runner.Seconds(1.0);
        // The outcome of the load is delivered before the video is asked for, so the tap meets a
        // settled state and not a load still under way.
        test_support::DeliverAdEvents(runner.engine());
        OpenCoinsVideo();
        runner.Seconds(0.6);
        EXPECT_FALSE(Active(kOverlay));
        // Far below the screen means closed and 0 means open: the bank panel has left and the
        // connection pop-up stands in its place.
        EXPECT_LT(Y(kBank), -2000.f);
        EXPECT_FLOAT_EQ(Y(kNoConnection), 0.f);
        EXPECT_EQ(Player().Coins, 100);
        EXPECT_EQ(TextAt(kBalance), u"100");
    }
}

TEST_F(HubAdvertTest, AFullCoinsVideoPaysExactlyTenShowsThemAndSaves) {
    test_support::UseLocalAds("filled");
    BuildServicesObject();
    Enter();
    // The wait runs just past the load time, so a video is ready when the button is tapped.
    runner.Seconds(LocalAdvertising::kLoadSeconds + 0.1);
    OpenCoinsVideo();
    ASSERT_TRUE(Active(kOverlay));
    EXPECT_EQ(TextAt(std::string(kOverlay) + "/Card/Title"), u"Rewarded video");
    EXPECT_EQ(TextAt(std::string(kOverlay) + "/Card/Countdown"), u"Reward in 5 s");
    // Nothing of the hub takes a tap while it plays.
    EXPECT_FALSE(runner.Tap(kSettings));
    runner.Seconds(LocalAdvertising::kRewardedSeconds + 0.1);
    // The reward is checked once the ad events have been delivered: 100 + 10 coins in the record,
    // in the balance text and in the saved data.
    test_support::DeliverAdEvents(runner.engine());
    EXPECT_EQ(Player().Coins, 110);
    EXPECT_EQ(TextAt(kBalance), u"110");
    GameData saved;
    // The save is parsed back from the stored preferences, so this fails if the coins were added
    // only in memory.
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    EXPECT_EQ(saved.CurrentPlayer->Coins, 110);
    EXPECT_EQ(TextAt(std::string(kOverlay) + "/Card/Countdown"), u"Reward earned");
    ASSERT_TRUE(runner.Tap(kClose));
    test_support::DeliverAdEvents(runner.engine());
    runner.Frames(1);
    EXPECT_FALSE(Active(kOverlay));
    // Closing the overlay after the reward must not pay a second time.
    EXPECT_EQ(Player().Coins, 110);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// The kept object's start-up of the application-services platform, in a process of its own.
class ServicesStartUpTest : public HubAdvertTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServicesStartUpTest, WaitsThreeSecondsAndAnUnavailablePlatformOnlyLogsOneErrorLine) {
    const bool available = GetParam();
    // Availability is set before the services object exists, so its start-up already meets the
    // chosen platform.
    engine::LocalAppServices::SetAvailable(available);
    BuildServicesObject();
    Enter();
    // Stops 0.1 s short of the delay: nothing may have been obtained yet.
    runner.Seconds(FBAnalyticsManager::kStartDelaySeconds - 0.1);
    EXPECT_EQ(engine::LocalAppServices::instancesObtained(), 0);
    // Either outcome ends the wait, an instance or an error line, so a wrong outcome fails in the
    // checks below and not by running out of frames.
    auto done = [&] { return engine::LocalAppServices::instancesObtained() > 0 || !engine::Log::ErrorLines().empty(); };
    ASSERT_TRUE(lumivex::test::RunFramesUntil(runner.engine(), done));
    if (available) {
        EXPECT_EQ(engine::LocalAppServices::instancesObtained(), 1);
        EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
        return;
    }
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_EQ(engine::Log::ErrorLines()[0], "Could not resolve all application-services dependencies: UnavailableOther");
    EXPECT_EQ(engine::LocalAppServices::instancesObtained(), 0);
    // The game goes on.
    ASSERT_TRUE(runner.Tap(kPlus));
    runner.Seconds(0.6);
    EXPECT_FLOAT_EQ(Y(kBank), 0.f);
}

// Bool() runs the test with false and with true, and the lambda turns the value into the readable
// end of the test's name.
INSTANTIATE_TEST_SUITE_P(Platform, ServicesStartUpTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Available" : "Unavailable"; });
