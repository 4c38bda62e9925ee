#pragma once
#include "engine/platform/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Picture work that must not stall a frame (decoding a download, encoding it as JPEG, writing the file),
// done on WorkerPool::Shared(). Each call returns at once; its callback runs later on the main thread, from
// the main-thread queue during a frame of the engine that was running when the work was asked for, and is
// dropped when that engine has ended by then. An empty error means success.
class ImageWork {
public:
    // The largest picture side decoded; larger pictures are refused from their header, before decoding.
    static constexpr int kMaxSide = 4096;

    using Decoded = std::function<void(std::shared_ptr<Bitmap> bitmap, std::string error)>;
    using Encoded = std::function<void(std::vector<uint8_t> bytes, std::string error)>;
    using Written = std::function<void(std::string error)>;

    // A PNG, JPEG, GIF, BMP or WebP picture of at most maxSide x maxSide (capped at kMaxSide). Other
    // formats are refused: their size cannot be read before decoding.
    static void DecodeAsync(std::vector<uint8_t> bytes, int maxSide, Decoded done);
    static void EncodeJpegAsync(std::shared_ptr<const Bitmap> bitmap, int quality, Encoded done);
    // Writes through a temporary file and a rename, so the file is either whole or absent.
    static void WriteFileAsync(std::filesystem::path file, std::vector<uint8_t> bytes, Written done);

    // The synchronous decode with the same rules, for the worker and for tests: null and *error on refusal.
    static std::shared_ptr<Bitmap> DecodeChecked(const std::vector<uint8_t>& bytes, int maxSide, std::string* error);
};

} // namespace engine
