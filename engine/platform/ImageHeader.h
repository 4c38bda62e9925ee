#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The format and size a picture file declares in its header, read without decoding it, so that a picture
// too large to decode safely is refused before any pixel memory is taken. Knows PNG, JPEG, GIF, BMP and
// WebP; anything else (or a header cut short) reads as nullopt.
class ImageHeader {
public:
    std::string_view format = {};
    int width = 0;
    int height = 0;

    static std::optional<ImageHeader> Read(std::span<const uint8_t> bytes);
};

} // namespace engine
