// A new player's first minute through the real binary, from an empty data folder: the loading
// scene, the initial screen, the tutorial by taps (left once at its category step and taken up
// again on the next start), the whole hub after it, and a later start that skips the initial
// screen. The tutorial's picture step is checked by screenshot at the reference size and a small
// phone's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "tests/e2e/GameBinary.h"

namespace {

// The paths are built from one another. Objects like these are initialised in the order they stand
// in the file, so kScreen and kLayer must stay above the paths that use them.
const std::string kScreen = "Canvas/GOCategoryScreen";
const std::string kTile0 = kScreen + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category0";
const std::string kLayer = kScreen + "/TutorialCanvas";
const std::string kPicture = kLayer + "/Picture/PictureArea";
const std::string kSkip = kLayer + "/BottomBar/SkipButton";

using Answers = std::vector<std::unique_ptr<rapidjson::Document>>;

// For scripts in which each command must succeed. It uses EXPECT, because ASSERT cannot be used in
// a function that returns a value; the callers assert the size before they index.
Answers Parse(const GameBinary::Run& run, size_t expected) {
    Answers answers;
    EXPECT_EQ(run.lines.size(), expected) << run.errors;
    for (const auto& line : run.lines) {
        answers.push_back(GameBinary::Parse(line));
        EXPECT_TRUE(answers.back() && (*answers.back())["ok"].GetBool()) << line.substr(0, 300);
    }
    return answers;
}

// Returns a pointer into the tree, or null when the path is not shown, which the tests use to
// check that something is hidden.
const rapidjson::Value* Object(const rapidjson::Document& tree, const std::string& path) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return &o;
    return nullptr;
}

std::string Handler(const rapidjson::Document& tap) { return tap["handler"].GetString(); }

// The share of sampled pixels of a rectangle (reference pixels, y down) that are nearly white.
double WhiteShare(const engine::Bitmap& image, int x0, int y0, int x1, int y1, float scale) {
    // Samples every second pixel both ways, about a quarter of the area. At 720 wide the scale is
    // 2/3, so x from 80 to 1000 becomes 53 to 666.
    int samples = 0, white = 0;
    for (int y = static_cast<int>(y0 * scale); y < static_cast<int>(y1 * scale); y += 2)
        for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); x += 2) {
            // Four bytes a pixel, row by row from the top. There is no clamping, so the scaled
            // rectangle must lie inside the image.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            ++samples;
            white += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    return samples ? static_cast<double>(white) / samples : 0.0;
}

// The mean brightness of a small square around a reference pixel.
double Brightness(const engine::Bitmap& image, int cx, int cy, float scale) {
    // Averages a square of 24 by 24 reference pixels, 576 samples at full size and fewer on the
    // small screen. As the mean of the three channels, the result runs from 0 to 255. The square
    // must lie wholly inside the image.
    double sum = 0.0;
    int samples = 0;
    for (int y = static_cast<int>((cy - 12) * scale); y < static_cast<int>((cy + 12) * scale); ++y)
        for (int x = static_cast<int>((cx - 12) * scale); x < static_cast<int>((cx + 12) * scale); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++samples;
        }
    return samples ? sum / samples : 0.0;
}

TEST(FirstStart, FromTheLoadingSceneThroughTheTutorialByTapsToTheWholeHub) {
    GameBinary game;
    const std::string english = "--system-language English";
    const auto shot1080 = game.folder() / "picture-step-1080.png";
    const auto shot720 = game.folder() / "picture-step-720.png";

    // The first start, left at the tutorial's picture step.
    const std::vector<std::string> first = {"scene",
                                            "frames 10",
                                            "scene",
                                            "tree",
                                            "tap Canvas/PanelInitialScreen/PlayButton",
                                            "wait 0.5",
                                            "tree",
                                            "tap " + kTile0,
                                            "wait 0.8",
                                            "screenshot " + shot1080.string(),
                                            "screenshot " + shot720.string() + " 720 1280",
                                            "tree",
                                            "prefs"};
    // The script ends without "quit", so the end of input closes the game in the middle of the
    // tutorial. The later runs use the same game object and so the same data folder.
    const Answers a = Parse(game.Automate(first, english), first.size());
    ASSERT_EQ(a.size(), first.size());
    EXPECT_STREQ((*a[0])["scene"].GetString(), "Loading");
    EXPECT_STREQ((*a[2])["scene"].GetString(), "Category_selection_scene");
    EXPECT_TRUE(Object(*a[3], "Canvas/PanelInitialScreen/PlayButton"));
    // The dimming panel is absent on the initial screen and present once Play has been tapped,
    // which marks the start of the tutorial.
    EXPECT_FALSE(Object(*a[3], kScreen + "/FadePanelMain"));
    EXPECT_TRUE(Object(*a[6], kScreen + "/FadePanelMain"));
    EXPECT_TRUE(Object(*a[6], kTile0 + "/CursorCntrl"));
    // During the tutorial the hub offers just Category0; the second run checks that the others
    // appear once it is over.
    EXPECT_FALSE(Object(*a[6], kScreen + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category1"));
    EXPECT_EQ(Handler(*a[7]), kTile0);
    ASSERT_TRUE(Object(*a[11], kPicture + "/CursorCntrl"));
    // The stored step is 101 at the picture step and 100 when the tutorial has ended, as the
    // second run shows.
    EXPECT_EQ((*a[12])["prefs"]["KeyForTutorial"].GetInt(), 101);
    // Kept beyond this run: the positions serve to find the lit spot in the screenshots and then
    // as the taps of the second run.
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 3; ++i) {
        const rapidjson::Value* point = Object(*a[11], kPicture + "/Point" + std::to_string(i));
        ASSERT_TRUE(point) << i;
        points.emplace_back((*point)["x"].GetFloat(), (*point)["y"].GetFloat());
    }

    // The picture step as drawn: the instruction on its white card, the first point lit and the
    // rest of the screen dimmed.
    for (const auto& [file, width] : {std::pair{shot1080, 1080}, std::pair{shot720, 720}}) {
        const auto bytes = engine::FileIo::ReadBytes(file);
        ASSERT_TRUE(bytes.has_value()) << file;
        const auto image = engine::ImageCodec::Decode(*bytes, "picture-step.png");
        ASSERT_TRUE(image);
        // Brings both pictures to the same reference coordinates: 1 for the 1080 wide shot and
        // about 0.667 for the 720 wide one.
        const float scale = static_cast<float>(width) / 1080.f;
        EXPECT_GT(WhiteShare(*image, 80, 110, 1000, 130, scale), 0.9) << file;
        // Tree positions count from the canvas centre with y upwards, image positions from the top
        // left with y downwards. A point at (100, 200) would thus be at 540 + 100 = 640 and 960 -
        // 200 = 760.
        const int px = static_cast<int>(540.f + points[0].first), py = static_cast<int>(960.f - points[0].second);
        // Compares a spot close to the first point with one farther up at x = 800, which should be
        // dimmed. The margin of 40 out of 255 keeps small differences in the picture itself from
        // deciding it.
        EXPECT_GT(Brightness(*image, px - 60, py - 60, scale), Brightness(*image, 540 + 260, py - 260, scale) + 40.0)
            << file;
    }

    // The next start takes the tutorial up again at its category step; then the whole of it.
    std::vector<std::string> second = {"frames 10", "wait 0.3", "tree", "tap " + kTile0, "wait 0.8"};
    // A wait follows each tap, so in the answers the three picture taps fall at 5, 7 and 9 and the
    // three letter taps at 11, 13 and 15. The checks below count on that spacing.
    for (const auto& [x, y] : points) {
        second.push_back("tap-at " + std::to_string(x) + " " + std::to_string(y));
        second.push_back("wait 0.7");
    }
    for (int k = 0; k < 3; ++k) {
        second.push_back("tap " + kLayer + "/Pool/Slot" + std::to_string(k));
        second.push_back("wait 0.7");
    }
    second.insert(second.end(), {"wait 1", "tap " + kSkip, "frames 2", "tree", "prefs", "state"});
    const Answers b = Parse(game.Automate(second, english), second.size());
    ASSERT_EQ(b.size(), second.size());
    // Play was tapped in the first run, so the initial screen stays away although the tutorial is
    // unfinished.
    EXPECT_FALSE(Object(*b[2], "Canvas/PanelInitialScreen/PlayButton"));
    EXPECT_TRUE(Object(*b[2], kTile0 + "/CursorCntrl"));
    EXPECT_TRUE(Object(*b[2], kScreen + "/FadePanelMain"));
    // One object, HideImage, handles the taps at all three points, unlike the letters, where each
    // slot handles its own.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Handler(*b[5 + 2 * i]), kPicture + "/HideImage") << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Handler(*b[11 + 2 * k]), kLayer + "/Pool/Slot" + std::to_string(k)) << k;
    // The position of the skip tap, counted from the back: 23 commands less 5 is 18. The tree,
    // prefs and state follow at 20, 21 and 22.
    const size_t end = second.size() - 5;
    EXPECT_EQ(Handler(*b[end]), kSkip);
    const rapidjson::Document& hub = *b[end + 2];
    EXPECT_FALSE(Object(hub, kLayer));
    EXPECT_FALSE(Object(hub, kScreen + "/FadePanelMain"));
    for (int id : {0, 1, 2})
        EXPECT_TRUE(Object(hub, kScreen + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category" +
                                    std::to_string(id)))
            << id;
    const rapidjson::Value* settings = Object(hub, kScreen + "/MainCategoryPanel/TopBar/SettingsButton");
    ASSERT_TRUE(settings);
    // Being shown is not enough; the button must also be usable again after the tutorial.
    EXPECT_TRUE((*settings)["interactable"].GetBool());
    const auto& prefs = (*b[end + 3])["prefs"];
    EXPECT_EQ(prefs["IsFirstLoadOfStartScene"].GetInt(), -1);
    EXPECT_EQ(prefs["KeyForTutorial"].GetInt(), 100);
    const auto& state = (*b[end + 4])["state"];
    EXPECT_TRUE(state["CurrentPlayer"]["isTutorialModeDone"].GetBool());
    EXPECT_EQ(state["CurrentPlayer"]["Coins"].GetInt(), 100);
    EXPECT_TRUE(state["AllCategories"][0]["Levels"][0]["IsCompleted"].GetBool());
    // The events file holds both starts' tutorial events, in order.
    std::vector<std::string> events;
    // One JSON document to a line, read only after both runs have ended.
    std::ifstream file(game.dataDir() / "analytics-events.jsonl");
    for (std::string line; std::getline(file, line);) {
        const auto doc = GameBinary::Parse(line);
        // A line that cannot be used becomes an entry of its own, so it shows up in the comparison
        // instead of being skipped.
        events.push_back(doc && doc->HasMember("event") ? (*doc)["event"].GetString() : "(bad line) " + line);
    }
    // Two category clicks because each start tapped the tile once. With three points, three
    // letters and the final skip tap, which is recorded as the back button, that makes nine
    // events.
    std::vector<std::string> expected(2, "Tutorial click on the category");
    expected.insert(expected.end(), 3, "Tutorial click on the picture");
    expected.insert(expected.end(), 3, "Tutorial click on the pool letters");
    expected.push_back("Tutorial click on the back button");
    EXPECT_EQ(events, expected);

    // A later start opens straight on the whole hub.
    const std::vector<std::string> third = {"frames 10", "scene", "tree"};
    const Answers c = Parse(game.Automate(third, english), third.size());
    ASSERT_EQ(c.size(), third.size());
    EXPECT_STREQ((*c[1])["scene"].GetString(), "Category_selection_scene");
    // Checks the whole panel this time, not only its Play button, and that no dimming is left over
    // from the tutorial.
    EXPECT_FALSE(Object(*c[2], "Canvas/PanelInitialScreen"));
    EXPECT_FALSE(Object(*c[2], kScreen + "/FadePanelMain"));
    EXPECT_TRUE(Object(*c[2], kScreen + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category2"));
}

} // namespace
