/*
 * Finds a picture's format and size from its leading bytes, without decoding pixels. Read picks a
 * parser by the file signature, and that choice is final: if the parser fails, no other format is
 * tried. The parsers check that the bytes they need are present before using the unchecked integer
 * readers, then pass the size to Make, which turns away zero and anything beyond an int.
 */
#include "engine/platform/ImageHeader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

using Bytes = std::span<const uint8_t>;

bool Has(Bytes b, std::size_t at, std::string_view text) {
    return b.size() >= at + text.size() && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}
// These readers do no bounds checks; the caller must have checked the size. The bytes 01 2C read
// as 300 here, and 2C 01 read as 300 with Le16.
uint32_t Be16(Bytes b, std::size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }
uint32_t Be32(Bytes b, std::size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
uint32_t Le16(Bytes b, std::size_t at) { return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8); }
uint32_t Le24(Bytes b, std::size_t at) { return Le16(b, at) | (uint32_t{b[at + 2]} << 16); }
uint32_t Le32(Bytes b, std::size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

// Takes 64-bit sizes so that an oversized value arrives whole and is refused, not wrapped into a
// plausible one.
std::optional<ImageHeader> Make(std::string_view format, uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return ImageHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageHeader> Png(Bytes b) {
    // The 8-byte signature and the chunk's length come before "IHDR" at 12; width and height
    // follow at 16 and 20, ending at 24.
    if (b.size() < 24 || !Has(b, 12, "IHDR")) return std::nullopt;
    return Make("PNG", Be32(b, 16), Be32(b, 20));
}

// The frame header (SOFn) carries the size; markers before it are skipped by their lengths.
std::optional<ImageHeader> Jpeg(Bytes b) {
    // Skips the two-byte start marker that Read has matched.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the picture data came first
        const std::size_t length = Be16(b, at + 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but are not frame headers, so they are skipped like
        // other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // Height comes before width here, after the marker, the length and one precision byte.
            return Make("JPEG", Be16(b, at + 7), Be16(b, at + 5));
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// The logical screen, grown to hold the first frame (a frame may be declared larger than the screen).
std::optional<ImageHeader> Gif(Bytes b) {
    if (b.size() < 13) return std::nullopt;
    uint32_t width = Le16(b, 6), height = Le16(b, 8);
    std::size_t at = 13;
    // A global colour table holds 2^(n+1) entries of 3 bytes, n being the low three bits: n = 7
    // gives 256 entries, so 768 bytes are skipped.
    if (b[10] & 0x80) at += 3u * (1u << ((b[10] & 7) + 1));
    while (at < b.size()) {
        if (b[at] == 0x2C) {
            if (at + 9 > b.size()) return std::nullopt;
            // The frame's offset counts too: a frame 90 wide at left 20 widens a screen of 100 to
            // 110.
            width = std::max(width, Le16(b, at + 1) + Le16(b, at + 5));
            height = std::max(height, Le16(b, at + 3) + Le16(b, at + 7));
            return Make("GIF", width, height);
        }
        if (b[at] != 0x21 || at + 2 >= b.size()) return std::nullopt;
        at += 2;  // introducer and label, then sub-blocks up to an empty one
        while (at < b.size() && b[at] != 0) at += 1u + b[at];
        // Steps over the zero length byte that ended the sub-blocks.
        ++at;
    }
    return std::nullopt;
}

std::optional<ImageHeader> Bmp(Bytes b) {
    if (b.size() < 26) return std::nullopt;
    const uint32_t info = Le32(b, 14);
    // The 12-byte header stores its sizes in 16 bits; the others read here use 32.
    if (info == 12) return Make("BMP", Le16(b, 18), Le16(b, 20));
    // A negative height marks rows stored top to bottom.
    const auto height = static_cast<int32_t>(Le32(b, 22));
    // A negative width becomes 0, which Make refuses. The height is widened before llabs because
    // the lowest 32-bit value has no positive counterpart in 32 bits; -600 gives 600.
    return Make("BMP", static_cast<int32_t>(Le32(b, 18)) < 0 ? 0 : Le32(b, 18),
                static_cast<uint64_t>(std::llabs(static_cast<long long>(height))));
}

std::optional<ImageHeader> Webp(Bytes b) {
    // The low 14 bits are the size; the top two hold a scaling hint and are masked off.
    if (Has(b, 12, "VP8 ") && b.size() >= 30) return Make("WebP", Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF);
    if (Has(b, 12, "VP8L") && b.size() >= 25) {
        // Width and height are packed as two 14-bit fields, each stored less one, so a width of
        // 300 is stored as 299.
        const uint32_t bits = Le32(b, 21);
        return Make("WebP", (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    // The canvas size is also stored less one, in 24 bits: 7F 07 00 is 1919, so the width is 1920.
    if (Has(b, 12, "VP8X") && b.size() >= 30) return Make("WebP", Le24(b, 24) + 1, Le24(b, 27) + 1);
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> ImageHeader::Read(std::span<const uint8_t> bytes) {
    if (Has(bytes, 0, "\x89PNG\r\n\x1a\n")) return Png(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Jpeg(bytes);
    if (Has(bytes, 0, "GIF87a") || Has(bytes, 0, "GIF89a")) return Gif(bytes);
    if (Has(bytes, 0, "BM")) return Bmp(bytes);
    if (Has(bytes, 0, "RIFF") && Has(bytes, 8, "WEBP")) return Webp(bytes);
    return std::nullopt;
}

} // namespace engine
