#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "tests/e2e/GameBinary.h"

namespace {

// A part of the level screen, in pixels of the 1080 x 1920 reference canvas (y down).
struct Area {
    const char* name;
    int x0, y0, x1, y1;
};

// Where the level screen keeps its parts; a blank, shifted or wrongly scaled frame misses them.
constexpr Area kAreas[] = {
    {"picture", 200, 330, 880, 1010},
    {"answer row", 400, 1210, 680, 1310},
    {"pool", 380, 1380, 700, 1640},
    {"coin counter", 760, 100, 1040, 200},
};

struct Sampled {
    int samples = 0;
    int different = 0;
};

// Compares each sampled pixel with the background at the same height, taken from the screen's
// left margin (the background is a vertical gradient).
Sampled Sample(const engine::Bitmap& image, const Area& a, float scale) {
    Sampled s;
    auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const int x0 = static_cast<int>(a.x0 * scale), x1 = static_cast<int>(a.x1 * scale);
    const int y0 = static_cast<int>(a.y0 * scale), y1 = static_cast<int>(a.y1 * scale);
    for (int y = y0; y < y1; y += 3) {
        const uint8_t* background = at(static_cast<int>(12 * scale), y);
        for (int x = x0; x < x1; x += 3) {
            const uint8_t* p = at(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - background[c]));
            ++s.samples;
            s.different += d > 10;
        }
    }
    return s;
}

// The width, and whether larger text and high-contrast tiles are on.
class LevelScreenshot : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(LevelScreenshot, ShowsThePictureTheAnswerRowThePoolAndTheCoins) {
    const auto [width, access] = GetParam();
    const int height = width * 16 / 9;
    const float scale = static_cast<float>(width) / 1080.f;
    GameBinary game;
    const auto file = game.folder() / "level.png";
    const auto run = game.AutomateFrom(
        "TestPlay",
        {access ? "set-pref LargeText 1" : "frames 1", access ? "set-pref HighContrast 1" : "frames 1",
         "load-scene TestPlay", "frames 30", "tree",
         "screenshot " + file.string() + " " + std::to_string(width) + " " + std::to_string(height), "quit"},
        "--system-language English");
    ASSERT_EQ(run.lines.size(), 7u) << run.errors;
    const auto tree = GameBinary::Parse(run.lines[4]);
    ASSERT_TRUE(tree);
    ASSERT_STREQ((*tree)["scene"].GetString(), "TestPlay");
    const auto shot = GameBinary::Parse(run.lines[5]);
    ASSERT_TRUE(shot && (*shot)["ok"].GetBool()) << run.lines[5];

    const auto bytes = engine::FileIo::ReadBytes(file);
    ASSERT_TRUE(bytes.has_value());
    const auto image = engine::ImageCodec::Decode(*bytes, "level.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    for (const Area& area : kAreas) {
        const Sampled s = Sample(*image, area, scale);
        // Empty answer cells are pale: a tenth of the area is plenty to tell a drawn widget from none.
        EXPECT_GT(s.different * 10, s.samples) << area.name << ": " << s.different << " of " << s.samples;
    }
    // The margin itself is background: nothing but the gradient at the far left of the pool's rows.
    const Sampled margin = Sample(*image, {"margin", 4, 1380, 20, 1640}, scale);
    EXPECT_EQ(margin.different, 0);
}

INSTANTIATE_TEST_SUITE_P(ReferenceAndSmallPhone, LevelScreenshot,
                         ::testing::Values(std::tuple{1080, false}, std::tuple{720, false}, std::tuple{720, true}));

} // namespace
