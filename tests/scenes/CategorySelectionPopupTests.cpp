// Pop-ups of the game's own scene beyond their opening and closing: rating the game online and
// offline, and the initial screen's logo, which its controller and its PreloadManager choose by
// one rule.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/BuildSettings.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

const std::string kRateMe = Popup("PopupForRateMe");
const std::string kNoConnection = Popup("PopupForInternetConnection");

class PopupTest : public CategorySelectionSceneTest {
protected:
    PopupTest() {
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~PopupTest() override { engine::Application::SetUrlOpener(nullptr); }

    // Settings, then its rate button: the rate-me pop-up in place of the settings.
    void OpenRateMe() {
        ASSERT_TRUE(runner.Tap(kSettings));
        runner.Seconds(0.6);
        ASSERT_TRUE(runner.Tap(Popup("SettingsPanelForCategoriesScreen") + "/PrimaryButton"));
        runner.Seconds(0.6);
        ASSERT_FLOAT_EQ(Y(kRateMe), 0.f);
    }
    bool Shown(const std::string& popup) const { return Y(popup) == 0.f; }

    std::vector<std::string> opened;
};

TEST_F(PopupTest, RatingOnlineOpensTheStorePageAndClosesRateMe) {
    Enter();
    OpenRateMe();
    ASSERT_TRUE(runner.Tap(kRateMe + "/PrimaryButton"));
    EXPECT_EQ(opened, std::vector<std::string>{std::string(BuildSettings::kStorePageUrl)});
    runner.Seconds(0.6);
    EXPECT_FALSE(Shown(kRateMe));
    EXPECT_FALSE(Active(kFade));
}

// Offline no address is opened: the no-connection pop-up takes rate-me's place over the fade
// panel, and a tap on the fade panel closes it and leaves rate-me closed.
TEST_F(PopupTest, RatingOfflineOpensNothingAndTheFadePanelClosesTheNoConnectionPopUpAndRateMe) {
    Enter();
    OpenRateMe();
    engine::DeviceInfo::SetNetworkReachable(false);
    runner.Frames(1);
    ASSERT_TRUE(runner.Tap(kRateMe + "/PrimaryButton"));
    runner.Seconds(0.6);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Shown(kNoConnection));
    EXPECT_FALSE(Shown(kRateMe));
    ASSERT_TRUE(Active(kFade));
    EXPECT_EQ(At(kFade)->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
    ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
    runner.Seconds(0.6);
    EXPECT_FALSE(Shown(kNoConnection));
    EXPECT_FALSE(Shown(kRateMe));
    EXPECT_FALSE(Active(kFade));
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// Until the first start has stored its key the device's language decides, afterwards the chosen
// one. In debug mode the initial screen stays up whatever the key, and its logo still follows the
// rule.
TEST_F(PopupTest, TheInitialScreensLogoFollowsTheDeviceBeforeTheFirstStartAndTheChoiceAfter) {
    struct Row {
        bool firstStart;
        const char* device;
        const char* chosen;
        const char* logo;
    };
    const Row rows[] = {
        {true, "Ukrainian", "English", "Images/Logo/LogoLocal_1"},
        {true, "German", "Russian", "Images/Logo/LogoLocal_0"},
        {false, "German", "Russian", "Images/Logo/LogoLocal_1"},
        {false, "Belarusian", "English", "Images/Logo/LogoLocal_0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.device) + ", " + row.chosen + (row.firstStart ? ", first start" : ", debug mode"));
        engine::DeviceInfo::SetSystemLanguageOverride(row.device);
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, row.chosen);
        if (row.firstStart) FirstStart();
        else {
            test_support::SetUpPastTutorial(kAnimals);
            Player().Debug_Mode = true;
        }
        Enter();
        runner.Frames(1);
        ASSERT_TRUE(Active(kInitial));
        const auto* logo = At(kInitial + "/Logo")->GetComponent<engine::Image>()->sprite().get();
        ASSERT_TRUE(logo);
        EXPECT_EQ(logo->name(), row.logo);
    }
}

// The version line names the release and the log file, in the player's language.
TEST_F(PopupTest, TheSettingsVersionLineSaysTheReleaseAndWhereTheLogFileIs) {
    const std::filesystem::path log = runner.dataDir() / "lumivex.log";
    ASSERT_TRUE(engine::Log::SetFile(log));
    const std::string version(BuildSettings::Version());
    const std::string shown = engine::DataFolder::ForDisplay(log);
    const std::string line = Popup("SettingsPanelForCategoriesScreen") + "/VersionLine";

    engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "German");
    Enter();
    EXPECT_EQ(engine::Utf16To8(TextAt(line)), "Version " + version + "\nProtokolldatei: " + shown);
    ASSERT_TRUE(runner.Tap(kSettings));
    runner.Seconds(0.6);
    EXPECT_TRUE(OnTopAtCentreOf(line, Popup("SettingsPanelForCategoriesScreen")));

    ASSERT_TRUE(engine::Log::SetFile({}));
    engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
    Enter();
    EXPECT_EQ(engine::Utf16To8(TextAt(line)), "Version " + version + "\nLog file: -") << "no log file";
}

} // namespace
