// The pure rules of the category screen: where the opened list scrolls to, and the title keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf.h"
#include "game/categories/CategoryGOController.h"
#include "game/categories/CategoryNameKeys.h"

namespace {

// One row of the scroll table. The fields do not stand in the order in which ScrollContainerX
// takes its arguments, so the test hands them over by name, and what is printed when a row fails.
struct ScrollCase {
    const char* what;
    float c;  // the container's anchored x
    float t;  // the tile's anchored x
    int k;    // the tile's index
    float R;  // the reference width
    float expected;
};

// Tiles 300 wide, 40 apart: tile k's centre sits at 150 + 340k.
constexpr float kW = 300.f;
constexpr float kS = 40.f;

class ScrollContainerX : public ::testing::TestWithParam<ScrollCase> {};

// Width and spacing are the same in each row, so they come from kW and kS. Where a tile counts as
// in view, the expected value is the c that went in, such as -680 for the fourth tile after
// scrolling.
TEST_P(ScrollContainerX, MovesTheContainerOnlyWhenTheTileIsNearAnEdge) {
    const ScrollCase& p = GetParam();
    EXPECT_FLOAT_EQ(CategoryGOController::ScrollContainerX(p.c, p.t, kW, kS, p.k, p.R), p.expected) << p.what;
}

// Worked from the numbers: the fourth tile's right edge is 1170 + 150 = 1320, and bringing it to
// 1080 - 40 needs the container at 1040 - 1320 = -280. The second tile's left edge is 490 - 150 =
// 340, and bringing it to 40 needs 40 - 340 = -300.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollContainerX,
    ::testing::Values(
        ScrollCase{"first tile at rest: its left edge goes to the spacing", 0.f, 150.f, 0, 1080.f, 40.f},
        ScrollCase{"second tile at rest is in view", 0.f, 490.f, 1, 1080.f, 0.f},
        ScrollCase{"third tile at rest is in view", 0.f, 830.f, 2, 1080.f, 0.f},
        ScrollCase{"fourth tile past the right edge: its right edge goes to 1080 - s", 0.f, 1170.f, 3, 1080.f,
                   -280.f},
        ScrollCase{"second tile scrolled past the left edge comes back", -680.f, 490.f, 1, 1080.f, -300.f},
        ScrollCase{"fourth tile in view after scrolling", -680.f, 1170.f, 3, 1080.f, -680.f},
        ScrollCase{"the left test reads the distance, so a container pushed right counts like one pulled left",
                   -800.f, 150.f, 0, 1080.f, 40.f},
        ScrollCase{"both tests hold: the right-edge move is the one that stays", 800.f, 150.f, 0, 1080.f, 740.f},
        ScrollCase{"a wider reference width changes the test, never the fixed 1080 of the move", 0.f, 1170.f, 3,
                   1200.f, -280.f},
        ScrollCase{"on a wide enough screen the fourth tile is in view", 0.f, 1170.f, 3, 1600.f, 0.f}));

// The match is exact: a Latin spelling, another letter case or a trailing space finds no key.
TEST(CategoryNameKeys, EachOfTheTenNamesHasItsKeyAndOtherNamesNone) {
    const std::pair<const char*, const char16_t*> table[] = {
        {"Животные", u"animals"}, {"Спорт", u"sport"},      {"Еда", u"food"},
        {"Природа", u"nature"},   {"Города", u"cities"},    {"Литература", u"literature"},
        {"Личности", u"personalities"}, {"Музыка", u"music"}, {"Флаги", u"flags"},
        {"Фильмы", u"films"}};
    for (const auto& [name, key] : table) {
        const auto found = CategoryNameKeys::KeyFor(engine::Utf8To16(name));
        // A missing name ends the test here, because the next line dereferences found and an empty
        // optional must not be read.
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, key) << name;
    }
    for (const char* other : {"Animals", "животные", "Спорт ", "", "Movies"})
        EXPECT_FALSE(CategoryNameKeys::KeyFor(engine::Utf8To16(other)).has_value()) << other;
}

} // namespace
