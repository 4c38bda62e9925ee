#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/level/ImageManager.h"

namespace {

TEST(PictureMaskSizeTest, SizeTable) {
    struct Row {
        float area;
        float share;
        float diameter;
    };
    const Row rows[] = {
        {810000.f, 0.04f, 203.1f},  // a 900 x 900 picture, small mask
        {810000.f, 0.09f, 304.66f}, // and big mask
        {640000.f, 0.03f, 156.36f},
        {10000.f, 0.5f, 79.78f},
        {1.f, 1.f, 1.12f},
        // The product is taken in single precision; in double it would end as 235.94.
        {485751.f, 0.09f, 235.92f},
        {810000.f, 0.f, 0.f},
        {0.f, 0.04f, 0.f},
        // No circle covers a negative share: no mask rather than a size that is not a number.
        {810000.f, -0.04f, 0.f},
        {-1.f, 0.5f, 0.f},
    };
    for (const Row& row : rows) {
        const engine::Vec2 size = ImageManager::GetImageSize(row.area, row.share);
        EXPECT_EQ(size.x, row.diameter) << row.area << " x " << row.share;
        EXPECT_EQ(size.y, row.diameter) << row.area << " x " << row.share;
    }
}

TEST(PictureMaskSizeTest, CircleCoversTheShare) {
    for (const float share : {0.01f, 0.04f, 0.09f, 0.2f, 0.5f}) {
        const float d = ImageManager::GetImageSize(810000.f, share).x;
        const double covered = std::numbers::pi * d * d / 4.0;
        EXPECT_NEAR(covered / (810000.0 * share), 1.0, 3e-4) << share;
    }
}

TEST(PictureMaskSizeTest, RoundingTiesGoToTheEvenDigit) {
    struct Row {
        double value;
        int digits;
        double expected;
    };
    const Row rows[] = {
        {0.125, 2, 0.12}, // 12.5 exactly: down to the even 12
        {0.375, 2, 0.38}, // 37.5 exactly: up to the even 38
        {-0.125, 2, -0.12},
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {101.5541546, 2, 101.55},
        {101.556, 2, 101.56},
        {0.0, 2, 0.0},
        {1e17, 2, 1e17}, // already whole; left alone
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(ImageManager::RoundToEven(row.value, row.digits), row.expected) << row.value;
    EXPECT_TRUE(std::isnan(ImageManager::RoundToEven(std::nan(""), 2)));
}

} // namespace
