/*
 * Runs decoding, JPEG encoding and file writing on the worker pool and brings each outcome back to
 * the main thread. The public calls wrap their job in a closure returning a tuple, and
 * RunOffMainThread carries that tuple from pool to main-thread queue to callback. Refusals travel
 * the same path as results, as an error text.
 */
#include "engine/platform/ImageWork.h"

#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/ImageHeader.h"
#include "engine/platform/MainThreadPump.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/WorkerPool.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine {
namespace {

// Runs work on the pool and hands its result to deliver on the main thread, unless the engine that asked
// for it has ended.
template <typename Result, typename Work, typename Deliver>
void RunOffMainThread(Work work, Deliver deliver) {
    const std::weak_ptr<const void> token = MainThreadPump::Ensure();
    // A token already expired here means there is no engine to bind to, so the result is then
    // delivered whenever the queue runs.
    const bool bound = !token.expired();
    WorkerPool::Shared().Submit([work = std::move(work), deliver = std::move(deliver), token, bound]() mutable {
        auto result = std::make_shared<Result>(work());
        MainThreadQueue::Shared().Post([deliver = std::move(deliver), token, bound, result]() mutable {
            // Checked at delivery, since the engine may end while the work runs or the result
            // waits in the queue.
            if (bound && token.expired()) return;
            // Result must be a tuple whose elements match the callback's parameters in order.
            std::apply(deliver, std::move(*result));
        });
    });
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

} // namespace

std::shared_ptr<Bitmap> ImageWork::DecodeChecked(const std::vector<uint8_t>& bytes, int maxSide, std::string* error) {
    // A maxSide of 0 becomes 1, and 10000 becomes kMaxSide.
    const int cap = std::clamp(maxSide, 1, kMaxSide);
    auto fail = [&](std::string why) -> std::shared_ptr<Bitmap> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const std::optional<ImageHeader> header = ImageHeader::Read(bytes);
    if (!header) return fail("not a PNG, JPEG, GIF, BMP or WebP picture");
    // One side over the cap is enough: 5000 x 300 is refused with a maxSide of 2048.
    if (header->width > cap || header->height > cap)
        return fail("the picture is " + SizeText(header->width, header->height) + ", larger than " +
                    SizeText(cap, cap));
    std::string why;
    std::shared_ptr<Bitmap> bitmap = ImageCodec::TryDecode(bytes, &why);
    if (!bitmap) return fail("the picture cannot be decoded: " + why);
    // Checked again because the decoded size need not agree with what the header claimed.
    if (bitmap->width > cap || bitmap->height > cap)
        return fail("the picture is " + SizeText(bitmap->width, bitmap->height) + ", larger than " +
                    SizeText(cap, cap));
    return bitmap;
}

void ImageWork::DecodeAsync(std::vector<uint8_t> bytes, int maxSide, Decoded done) {
    using Result = std::tuple<std::shared_ptr<Bitmap>, std::string>;
    RunOffMainThread<Result>(
        [bytes = std::move(bytes), maxSide] {
            std::string error;
            std::shared_ptr<Bitmap> bitmap = DecodeChecked(bytes, maxSide, &error);
            return Result{std::move(bitmap), std::move(error)};
        },
        std::move(done));
}

void ImageWork::EncodeJpegAsync(std::shared_ptr<const Bitmap> bitmap, int quality, Encoded done) {
    using Result = std::tuple<std::vector<uint8_t>, std::string>;
    RunOffMainThread<Result>(
        [bitmap = std::move(bitmap), quality] {
            // A null picture is reported through the callback, like an encoder failure.
            if (!bitmap) return Result{std::vector<uint8_t>{}, "no picture to encode"};
            std::string error;
            std::vector<uint8_t> bytes = ImageCodec::TryEncodeJpeg(*bitmap, quality, &error);
            // An empty error means success to the callback, so a silent failure has to be given a
            // text.
            if (bytes.empty() && error.empty()) error = "the JPEG encoder gave nothing";
            return Result{std::move(bytes), std::move(error)};
        },
        std::move(done));
}

void ImageWork::WriteFileAsync(std::filesystem::path file, std::vector<uint8_t> bytes, Written done) {
    using Result = std::tuple<std::string>;
    RunOffMainThread<Result>(
        [file = std::move(file), bytes = std::move(bytes)] {
            std::string error;
            if (!FileIo::WriteAtomically(file, bytes, &error) && error.empty()) error = "the file cannot be written";
            return Result{std::move(error)};
        },
        std::move(done));
}

} // namespace engine
