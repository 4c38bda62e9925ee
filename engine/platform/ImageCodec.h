#pragma once
#include "engine/platform/Bitmap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Picture decoding (every format SDL2_image reads) and PNG/JPEG encoding.
class ImageCodec {
public:
    // The decoded picture, or null (and one error line naming source, when given) for bytes that are not
    // a picture.
    static std::shared_ptr<Bitmap> Decode(std::span<const uint8_t> bytes, std::string_view source = {});
    // The encoded file, or empty (and one error line) for an invalid bitmap or a failed encode.
    // JPEG has no alpha: it is dropped. quality runs from 0 to 100.
    static std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality);
    static std::vector<uint8_t> EncodePng(const Bitmap& bitmap);

    // The same without a log line, for work off the main thread: the reason goes to *error.
    static std::shared_ptr<Bitmap> TryDecode(std::span<const uint8_t> bytes, std::string* error);
    static std::vector<uint8_t> TryEncodeJpeg(const Bitmap& bitmap, int quality, std::string* error);
};

} // namespace engine
