// The category selection drawn by the real binary at the reference size and at a small phone's,
// and there with larger text: a blank, shifted or wrongly scaled frame misses the parts it must
// show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "tests/e2e/GameBinary.h"

namespace {

// A part of the screen, in pixels of the 1080 x 1920 reference canvas (y down).
struct Area {
    const char* name;
    int x0, y0, x1, y1;
};

// A part that must be mostly one colour of the hub's own look.
struct Patch {
    Area area;
    uint8_t r, g, b;
};

constexpr Area kAtRest[] = {
    {"coin balance", 640, 120, 860, 200},
    {"first opened tile's picture", 100, 430, 380, 710},
    {"second opened tile's title", 560, 760, 800, 820},
    {"first row of locked tiles", 80, 1180, 1000, 1450},
};
constexpr Area kDetailsShown[] = {
    {"details picture", 110, 1040, 490, 1380},
    {"details start button", 320, 1720, 760, 1780},
};
constexpr Patch kRestPatches[] = {
    {{"white card above the first tile's picture", 70, 374, 370, 384}, 255, 255, 255},
    {{"white card beside the first locked tile's picture", 60, 1140, 72, 1300}, 255, 255, 255},
};
constexpr Patch kDetailsPatches[] = {
    {{"the accent start button, left of its caption", 250, 1730, 400, 1770}, 0x4F, 0x46, 0xE5},
    {{"the white details card beside the picture", 560, 1300, 940, 1330}, 255, 255, 255},
};

// The share of sampled pixels that differ from the background at the same height, read at the
// screen's left margin (the background is a vertical gradient).
double Different(const engine::Bitmap& image, const Area& a, float scale) {
    auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    int samples = 0, different = 0;
    for (int y = static_cast<int>(a.y0 * scale); y < static_cast<int>(a.y1 * scale); y += 3) {
        const uint8_t* background = at(static_cast<int>(8 * scale), y);
        for (int x = static_cast<int>(a.x0 * scale); x < static_cast<int>(a.x1 * scale); x += 3) {
            const uint8_t* p = at(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - background[c]));
            ++samples;
            different += d > 10;
        }
    }
    return samples ? static_cast<double>(different) / samples : 0.0;
}

// The share of sampled pixels within a few steps of the colour.
double Near(const engine::Bitmap& image, const Patch& patch, float scale) {
    const Area& a = patch.area;
    int samples = 0, near = 0;
    for (int y = static_cast<int>(a.y0 * scale); y < static_cast<int>(a.y1 * scale); y += 2)
        for (int x = static_cast<int>(a.x0 * scale); x < static_cast<int>(a.x1 * scale); x += 3) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            ++samples;
            near += std::abs(p[0] - patch.r) < 12 && std::abs(p[1] - patch.g) < 12 && std::abs(p[2] - patch.b) < 12;
        }
    return samples ? static_cast<double>(near) / samples : 0.0;
}

// The width, and whether larger text is on.
class HubScreenshot : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(HubScreenshot, ShowsTheBalanceTheTilesAndTheDetailsPanel) {
    const auto [width, largeText] = GetParam();
    const int height = width * 16 / 9;
    const float scale = static_cast<float>(width) / 1080.f;
    const std::string size = " " + std::to_string(width) + " " + std::to_string(height);
    GameBinary game;
    const auto rest = game.folder() / "hub.png";
    const auto details = game.folder() / "details.png";
    const auto run = game.AutomateFrom(
        "Category_selection_scene",
        {largeText ? "set-pref LargeText 1" : "frames 1", "load-scene Category_selection_scene", "frames 30",
         "screenshot " + rest.string() + size,
         "tap Canvas/GOCategoryScreen/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category0", "wait 2",
         "screenshot " + details.string() + size},
        "--system-language English");
    ASSERT_EQ(run.lines.size(), 7u) << run.errors;
    struct Shot {
        std::filesystem::path file;
        std::vector<Area> areas;
        std::vector<Patch> patches;
    };
    const Shot shots[] = {
        {rest, {std::begin(kAtRest), std::end(kAtRest)}, {std::begin(kRestPatches), std::end(kRestPatches)}},
        {details, {std::begin(kDetailsShown), std::end(kDetailsShown)},
         {std::begin(kDetailsPatches), std::end(kDetailsPatches)}},
    };
    for (const auto& [file, areas, patches] : shots) {
        const auto bytes = engine::FileIo::ReadBytes(file);
        ASSERT_TRUE(bytes.has_value()) << file;
        const auto image = engine::ImageCodec::Decode(*bytes, "hub.png");
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        for (const Area& area : areas) EXPECT_GT(Different(*image, area, scale), 0.15) << area.name << " in " << file;
        for (const Patch& patch : patches) EXPECT_GT(Near(*image, patch, scale), 0.9) << patch.area.name << " in " << file;
        // The left margin beside the locked list is background only.
        EXPECT_EQ(Different(*image, {"margin", 4, 1500, 20, 1700}, scale), 0.0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceAndSmallPhone, HubScreenshot,
                         ::testing::Values(std::tuple{1080, false}, std::tuple{720, false}, std::tuple{720, true}));

} // namespace
