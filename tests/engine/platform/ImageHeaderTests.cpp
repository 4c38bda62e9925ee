/*
 * Checks that a picture's size can be read from its first bytes without decoding the pixels. Small
 * builders put headers together by hand, and the codec supplies real PNG and JPEG files. Known
 * formats must give their name and size, while unknown, cut or meaningless headers must give no
 * result.
 */
#include "engine/platform/ImageHeader.h"

#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each pixel takes 4 bytes, so 7 x 5 gives 140. The content does not matter here, only the sides
// that the encoder writes into the header.
Bitmap Plain(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    return bitmap;
}

// Takes ints so that the tables can mix numbers and character literals without narrowing errors in
// the braces; each value is cut to one byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (const int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The first list is taken by value and extended, so shared beginnings such as the GIF or RIFF
// start stay unchanged for the next case.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ImageHeaderTest, ReadsTheDeclaredSizeOfEachKnownFormat) {
    Log::SetEcho(false);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* format;
        int width;
        int height;
    };
    const std::vector<uint8_t> gifStart = Join(Text("GIF89a"), Bytes({10, 0, 10, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6}));
    const std::vector<uint8_t> bmpStart = Join(Text("BM"), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}));
    const std::vector<uint8_t> riff = Join(Text("RIFF"), Bytes({0, 0, 0, 0}));
    // Many of these hold no pixel data at all, so passing shows that the header alone is enough.
    // For GIF the answer is not simply the screen: a 300 x 20 frame on a 10 x 10 screen gives 300
    // x 20, while a frame that fits leaves 10 x 10. A BMP stored top down must still report a
    // positive height of 32.
    const std::vector<Case> cases = {
        {"png", ImageCodec::EncodePng(Plain(7, 5)), "PNG", 7, 5},
        {"jpeg after its APP0 segment", ImageCodec::EncodeJpeg(Plain(9, 4), 80), "JPEG", 9, 4},
        {"gif, its frame inside the screen",
         Join(gifStart, Bytes({0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 1, 0, 1, 0, 5, 0, 5, 0, 0})), "GIF", 10, 10},
        {"gif, a frame larger than the screen",
         Join(gifStart, Bytes({0x2C, 0, 0, 0, 0, 0x2C, 0x01, 20, 0, 0})), "GIF", 300, 20},
        {"bmp stored bottom up", Join(bmpStart, Bytes({40, 0, 0, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0})), "BMP", 16, 32},
        {"bmp stored top down",
         Join(bmpStart, Bytes({40, 0, 0, 0, 0x10, 0, 0, 0, 0xE0, 0xFF, 0xFF, 0xFF})), "BMP", 16, 32},
        {"webp lossy",
         Join(Join(riff, Text("WEBPVP8 ")), Bytes({0, 0, 0, 0, 0, 0, 0, 0x9d, 0x01, 0x2a, 0x00, 0x05, 0x00, 0x03})),
         "WebP", 1280, 768},
        {"webp lossless", Join(Join(riff, Text("WEBPVP8L")), Bytes({0, 0, 0, 0, 0x2f, 0x63, 0xc0, 0x05, 0x00})),
         "WebP", 100, 24},
        {"webp extended", Join(Join(riff, Text("WEBPVP8X")), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0x0f, 0, 0xff, 0x1f, 0})),
         "WebP", 4096, 8192},
    };
    for (const Case& c : cases) {
        const std::optional<ImageHeader> header = ImageHeader::Read(c.bytes);
        // Stops here on an empty result, since the checks below dereference it.
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->format, c.format) << c.name;
        EXPECT_EQ(header->width, c.width) << c.name;
        EXPECT_EQ(header->height, c.height) << c.name;
    }
}

TEST(ImageHeaderTest, UnknownOrCutShortHeadersReadAsNothing) {
    Log::SetEcho(false);
    const std::vector<uint8_t> png = ImageCodec::EncodePng(Plain(3, 3));
    const std::vector<uint8_t> jpeg = ImageCodec::EncodeJpeg(Plain(3, 3), 80);
    // In a PNG the width takes bytes 16 to 19 and the height 20 to 23, so a cut at 20 leaves the
    // width but no height. A width of 0 is refused although the header is complete, so callers
    // never receive an empty side.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", Text("<html>not a picture</html>")},
        {"png cut in its header", {png.begin(), png.begin() + 20}},
        {"jpeg cut before its frame header", {jpeg.begin(), jpeg.begin() + 30}},
        {"jpeg with picture data before any frame header", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 0, 0})},
        {"png of width 0", Join(Join(Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}), Text("IHDR")),
                                Bytes({0, 0, 0, 0, 0, 0, 0, 1}))},
        {"tga (no signature to know it by)", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 32, 0})},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ImageHeader::Read(bytes)) << name;
}

} // namespace
} // namespace engine
