// Adverts and usage events through the real binary: the coins video of the category selection in
// each fill of the local advertising service, the hint video of a level, and the tutorial's first
// event on an ordinary and on a test device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "game/data/BuildSettings.h"
#include "tests/e2e/GameBinary.h"
#include "tests/support/ShippedState.h"

namespace {

// These strings are built from one another in order of definition, so kTopBar and kOverlay must
// stay above the paths that extend them.
const std::string kTopBar = "Canvas/GOCategoryScreen/MainCategoryPanel/TopBar";
const std::string kPlus = kTopBar + "/PlusButton";
const std::string kBalance = kTopBar + "/Coins/CoinsForCategoryScreen";
const std::string kBank = "Canvas/GOCategoryScreen/BankCategoryScreen";
const std::string kNoVideo = "Canvas/GOCategoryScreen/PopupForInternetConnection";
const std::string kOverlay = "Services/AdOverlay";
const std::string kClose = kOverlay + "/Card/CloseButton";

// Looks for an exact path among the tree's objects; a path that merely starts the same does not
// count.
bool Has(const rapidjson::Document& tree, const std::string& path) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return true;
    return false;
}

// Where the tree puts an object's centre, up from the screen's centre; far below when missing.
float Y(const rapidjson::Document& tree, const std::string& path) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return o["y"].GetFloat();
    // A missing object thus passes a check for being off screen and fails one for being at the
    // centre.
    return -1e9f;
}

// Parses one answer per output line, in the order of the commands, so a command's index finds its
// answer. Each one must also report ok; a failing line is quoted up to 300 characters.
std::vector<std::unique_ptr<rapidjson::Document>> Answers(const GameBinary::Run& run) {
    std::vector<std::unique_ptr<rapidjson::Document>> answers;
    for (const auto& line : run.lines) {
        answers.push_back(GameBinary::Parse(line));
        EXPECT_TRUE(answers.back() && (*answers.back())["ok"].GetBool()) << line.substr(0, 300);
    }
    return answers;
}

// Joins the log's lines into one string, so a message can be searched for without knowing which
// line holds it.
std::string LogText(const rapidjson::Document& log) {
    std::string all;
    for (const auto& line : log["lines"].GetArray()) all += std::string(line["text"].GetString()) + "\n";
    return all;
}

// Each mode starts its own game in the category selection, opens the bank and presses its primary
// button. A filled video must show the overlay, pay 10 coins and close; the other modes must show
// no overlay, bring up the popup and leave the balance at 100.
TEST(AdvertFlow, TheCoinsVideoOfTheHubPaysTenWhenFilledAndEachFailureModeGivesTheNoVideoPopup) {
    struct Case {
        const char* ads;
        bool filled;
        const char* logged;
    };
    // The inner quotes keep the message with its spaces inside one option, since the options are
    // passed on as a single string; the logged message comes without them.
    const Case cases[] = {
        {"filled", true, "HandleRewardBasedVideoLoaded event received"},
        {"never", false, ""},
        {"'fail:Ad server down'", false, "HandleRewardBasedVideoFailedToLoad event received with message: Ad server down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        GameBinary game;
        const auto shot = game.folder() / "video.png";
        // The order matters, as answers are read by index: the tree in sixth place is a[5], taken
        // while a filled video is open, just before the screenshot.
        std::vector<std::string> commands = {"wait 1", "tap " + kPlus, "wait 0.6", "tap " + kBank + "/PrimaryButton",
                                             "frames 2", "tree", "screenshot " + shot.string()};
        // The script waits for the balance to read 110 before it presses the close button, so the
        // reward has to arrive with the overlay not yet closed by the script. Both branches end in
        // a tree, which the indexes counted from the end rely on.
        if (c.filled)
            commands.insert(commands.end(), {"wait 5.2", "wait-for text " + kBalance + "=110 5", "tap " + kClose,
                                             "frames 2", "tree"});
        else
            commands.insert(commands.end(), {"wait 0.6", "tree"});
        commands.insert(commands.end(), {"state", "log"});
        const auto run = game.AutomateFrom("Category_selection_scene", commands,
                                           std::string("--system-language English --ads ") + c.ads);
        // A missing answer would shift the indexes below, so the test stops when the counts
        // differ.
        ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
        const auto a = Answers(run);
        EXPECT_EQ(Has(*a[5], kOverlay), c.filled);
        if (c.filled) {
            // As drawn: the hub dimmed to near black around the card, the video's accent screen in it.
            const auto bytes = engine::FileIo::ReadBytes(shot);
            ASSERT_TRUE(bytes);
            const auto image = engine::ImageCodec::Decode(*bytes, "video.png");
            ASSERT_TRUE(image);
            // Four bytes per pixel, row after row from the top. In an image 1080 wide, pixel (30,
            // 30) starts at byte (30 * 1080 + 30) * 4 = 129720.
            auto pixel = [&](int x, int y) { return &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4]; };
            const uint8_t* corner = pixel(30, 30);
            // The three channels together stay under 180, which is an average below 60 each.
            EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 60);
            const uint8_t* screen = pixel(540 - 300, 880);  // beside the clapper icon
            // Each channel may differ by up to 12 from the colour #4F46E5.
            EXPECT_NEAR(screen[0], 0x4F, 12);
            EXPECT_NEAR(screen[1], 0x46, 12);
            EXPECT_NEAR(screen[2], 0xE5, 12);
        }
        // The last three answers are tree, state and log in both branches, though there are 14
        // commands for the filled case and 11 for the others.
        const rapidjson::Document& after = *a[a.size() - 3];
        EXPECT_FALSE(Has(after, kOverlay));
        // The popup counts as hidden when its centre is more than 1000 below the screen's centre,
        // and as shown when it is within 1 of it.
        if (c.filled) EXPECT_LT(Y(after, kNoVideo), -1000.f);
        else EXPECT_NEAR(Y(after, kNoVideo), 0.f, 1.f);
        EXPECT_EQ((*a[a.size() - 2])["state"]["CurrentPlayer"]["Coins"].GetInt(), c.filled ? 110 : 100);
        EXPECT_NE(LogText(*a.back()).find(c.logged), std::string::npos);
    }
}

// Plays a level from the state file's own word, presses the rewarded button, closes the video and
// waits for the word's first letter in the first answer cell. The coins must still be 100
// afterwards, so the hint cost nothing.
TEST(AdvertFlow, AHintVideoInALevelPlacesTheWordsFirstLetterForFree) {
    // One byte is one letter here because the word is asked for in English.
    const std::string letter = test_support::ShippedCurrentWord("Спорт", LanguageId::English).substr(0, 1);
    ASSERT_FALSE(letter.empty());
    GameBinary game;
    // The close button is pressed 5.2 seconds after the overlay was seen, and the letter gets up
    // to 5 seconds to appear after that.
    const std::vector<std::string> commands = {"wait 1",
                                               "tap Canvas/Screen/BottomBar/RewardedButton",
                                               "wait-for " + kOverlay + " 2",
                                               "wait 5.2",
                                               "tap " + kClose,
                                               "wait-for text Canvas/Screen/AnswerRow/Cell0/Letter=" + letter + " 5",
                                               "state"};
    const auto run = game.AutomateFrom("TestPlay", commands, "--system-language English --ads filled", "Спорт");
    ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
    const auto a = Answers(run);
    EXPECT_EQ((*a.back())["state"]["CurrentPlayer"]["Coins"].GetInt(), 100);
}

// Starts the game twice with the same taps, once as it is and once with a device id from the list
// of test devices. The first run must leave one event in the file, the second must not create the
// file at all.
TEST(AdvertFlow, TheTutorialsFirstEventIsWrittenOnAnOrdinaryDeviceAndNotOnATestDevice) {
    const std::string tile =
        "Canvas/GOCategoryScreen/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category0";
    for (const bool testDevice : {false, true}) {
        SCOPED_TRACE(testDevice);
        GameBinary game;
        const std::string device(BuildSettings::kAnalyticsTestDevices.front().second);
        const std::vector<std::string> commands = {"frames 10", "tap Canvas/PanelInitialScreen/PlayButton", "wait 0.5",
                                                   "tap " + tile, "frames 2"};
        const auto run = game.Automate(commands, "--system-language English" +
                                                     (testDevice ? " --device-id " + device : std::string()));
        ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
        // Called only for its checks that every answer is ok; the answers themselves are not used.
        Answers(run);
        const auto file = game.dataDir() / "analytics-events.jsonl";
        if (testDevice) {
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        std::ifstream in(file);
        std::string line;
        // The first line must be there and the second read further down must fail, so the file
        // holds exactly one event.
        ASSERT_TRUE(std::getline(in, line));
        const auto doc = GameBinary::Parse(line);
        ASSERT_TRUE(doc);
        EXPECT_STREQ((*doc)["event"].GetString(), "Tutorial click on the category");
        EXPECT_FALSE(std::getline(in, line));
    }
}

// An unknown value ends the start with exit code 2 and a message that lists the accepted forms.
TEST(AdvertFlow, ABadAdsValueIsAStartUpError) {
    GameBinary game;
    const auto run = game.Start({}, "--headless --ads sometimes");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("filled, never, fail[:MESSAGE] or random:SEED"), std::string::npos) << run.errors;
}

} // namespace
