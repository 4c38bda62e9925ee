/*
 * Encodes small generated bitmaps and decodes them again, exactly for PNG and within a tolerance
 * for JPEG. It then feeds damaged bytes and invalid bitmaps to the codec, where failure means an
 * empty result plus a line in the shared log. Because that log is global, each check clears it
 * before counting.
 */
#include "engine/platform/ImageCodec.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Both sides must be at least 2, since the ramps divide by width - 1 and height - 1. For a width
// of 17, red runs from 0 at x = 0 to 16 * 255 / 16 = 255 at the right edge. Alpha alternates
// between 100 and 255, so a lost or premultiplied alpha would break an exact comparison.
Bitmap Gradient(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bitmap.rgba.push_back(static_cast<uint8_t>(x * 255 / (width - 1)));
            bitmap.rgba.push_back(static_cast<uint8_t>(y * 255 / (height - 1)));
            bitmap.rgba.push_back(static_cast<uint8_t>(128));
            bitmap.rgba.push_back(static_cast<uint8_t>((x + y) % 2 ? 255 : 100));
        }
    return bitmap;
}

TEST(ImageCodecTest, PngRoundTripIsExact) {
    Log::Clear();
    const Bitmap original = Gradient(17, 9);
    const std::vector<uint8_t> png = ImageCodec::EncodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    const std::shared_ptr<Bitmap> decoded = ImageCodec::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 17);
    EXPECT_EQ(decoded->height, 9);
    EXPECT_EQ(decoded->rgba, original.rgba);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST(ImageCodecTest, JpegRoundTripIsCloseAndOpaque) {
    Log::Clear();
    Bitmap original = Gradient(32, 24);
    // JPEG stores no alpha, so the source is made opaque first and the decoded alpha can be
    // expected to be 255 throughout.
    for (size_t i = 3; i < original.rgba.size(); i += 4) original.rgba[i] = 255;
    const std::vector<uint8_t> high = ImageCodec::EncodeJpeg(original, 95);
    const std::vector<uint8_t> low = ImageCodec::EncodeJpeg(original, 5);
    ASSERT_GE(high.size(), 2u);
    EXPECT_EQ(high[0], 0xFF);
    EXPECT_EQ(high[1], 0xD8);
    EXPECT_LT(low.size(), high.size());

    const std::shared_ptr<Bitmap> decoded = ImageCodec::Decode(high);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 24);
    ASSERT_TRUE(decoded->IsValid());
    long total = 0;
    for (size_t i = 0; i < original.rgba.size(); ++i) {
        if (i % 4 == 3) EXPECT_EQ(decoded->rgba[i], 255);
        else total += std::abs(int(decoded->rgba[i]) - int(original.rgba[i]));
    }
    // The mean error is taken over colour values alone: 32 * 24 * 4 = 3072 bytes, of which 2304
    // are not alpha. It may be below 4 steps out of 255, as JPEG is lossy even at quality 95.
    EXPECT_LT(double(total) / double(original.rgba.size() * 3 / 4), 4.0);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST(ImageCodecTest, BytesThatAreNoPictureGiveNullAndOneLine) {
    const Bitmap sample = Gradient(8, 8);
    const std::vector<uint8_t> png = ImageCodec::EncodePng(sample);
    const std::vector<uint8_t> jpeg = ImageCodec::EncodeJpeg(sample, 80);
    // The cut files keep a genuine start, so they get past a signature check and have to fail
    // later.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png cut short", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"jpeg header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"zeros", std::vector<uint8_t>(512, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Log::Clear();
        EXPECT_EQ(ImageCodec::Decode(bytes, "Images/broken"), nullptr);
        const std::vector<std::string> errors = Log::ErrorLines();
        // Exactly one line is expected, carrying the name passed to Decode, so a failure is
        // neither silent nor reported twice.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Images/broken"), std::string::npos);
    }
}

TEST(ImageCodecTest, InvalidBitmapEncodesToNothing) {
    Bitmap wrongSize = Gradient(4, 4);
    // A 4 x 4 bitmap needs 64 bytes; removing one leaves 63, which no longer matches its sides.
    wrongSize.rgba.pop_back();
    for (const Bitmap& bitmap : {Bitmap{}, wrongSize}) {
        Log::Clear();
        EXPECT_TRUE(ImageCodec::EncodePng(bitmap).empty());
        EXPECT_TRUE(ImageCodec::EncodeJpeg(bitmap, 90).empty());
        // One line from each of the two encoders.
        EXPECT_EQ(Log::ErrorLines().size(), 2u);
    }
}

} // namespace
} // namespace engine
