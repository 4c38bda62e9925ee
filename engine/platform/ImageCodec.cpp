/*
 * Converts between encoded picture files and RGBA bitmaps through SDL2_image. Decoding loads the
 * bytes into an SDL surface, converts it to RGBA32 and copies the rows into a tightly packed
 * Bitmap. Encoding goes the other way: it wraps the bitmap's pixels in a surface without copying
 * and saves that into a stream which grows a byte vector. The Try methods hand the reason for a
 * failure to the caller, while the others run the same path and log it.
 */
#include "engine/platform/ImageCodec.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL_RWclose calls the stream's own close function, so this also frees a stream made by OpenSink.
struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, RwDeleter>;

void InitCodecs() {
    static std::once_flag once;
    // Runs once per process, however many threads decode or encode at the same time. Missing
    // support does not stop the caller; the later load or save then fails with its own error.
    std::call_once(once, [] {
        const int wanted = IMG_INIT_JPG | IMG_INIT_PNG;
        if ((IMG_Init(wanted) & wanted) != wanted)
            Log::Error(std::string("Image: JPEG or PNG support is missing: ") + IMG_GetError());
    });
}

// An SDL stream that appends to a byte vector, since SDL has no growable memory stream.
struct Sink {
    std::vector<uint8_t>* bytes = nullptr;
    // The next write goes here. It may lie inside the bytes already written, or past their end
    // after a seek.
    size_t position = 0;
};

Sink& SinkOf(SDL_RWops* rw) { return *static_cast<Sink*>(rw->hidden.unknown.data1); }

// The stream only borrows the sink and its vector, so both must outlive it. The callbacks capture
// nothing, because SDL stores plain function pointers; they find their state through data1.
Rw OpenSink(Sink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(SinkOf(ctx).bytes->size()); };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        Sink& s = SinkOf(ctx);
        // RW_SEEK_SET keeps this base of 0. With 10 bytes held, an offset of -4 from the end gives
        // position 6, while -11 is refused.
        Sint64 base = 0;
        if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.position);
        if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.bytes->size());
        if (base + offset < 0) return SDL_SetError("seek before start");
        s.position = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(s.position);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        Sink& s = SinkOf(ctx);
        if (size == 0 || count == 0) return 0;
        const size_t length = size * count;
        // Grows only by what reaches past the end, so an encoder can go back and patch earlier
        // bytes. With 10 bytes held and position 4, writing 8 grows the vector to 12, and writing
        // 2 leaves it at 10. A gap left by a seek is filled with zeros.
        if (s.bytes->size() < s.position + length) s.bytes->resize(s.position + length);
        std::memcpy(s.bytes->data() + s.position, data, length);
        s.position += length;
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        // Frees the stream object alone; the bytes stay with the caller.
        SDL_FreeRW(ctx);
        return 0;
    };
    return Rw(rw);
}

Surface WrapBitmap(const Bitmap& bitmap) {
    // The row length passed to SDL is an int of width * 4, which this bound keeps from
    // overflowing. The surface points into the bitmap's pixels, so the bitmap must outlive it.
    if (!bitmap.IsValid() || bitmap.width > INT_MAX / 4) return nullptr;
    // SDL wants a mutable pointer, but saving only reads the pixels.
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                      bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32));
}

// The shared path of both encoders: save writes the surface to the stream and returns 0 on
// success, and format only names the kind in error texts.
template <typename Save>
std::vector<uint8_t> Encode(const Bitmap& bitmap, const char* format, Save save, std::string* error) {
    InitCodecs();
    Surface surface = WrapBitmap(bitmap);
    if (!surface) {
        if (error)
            *error = std::string("cannot encode ") + format + ": invalid bitmap " + std::to_string(bitmap.width) +
                     "x" + std::to_string(bitmap.height) + " with " + std::to_string(bitmap.rgba.size()) + " bytes";
        return {};
    }
    std::vector<uint8_t> out;
    Sink sink{&out, 0};
    Rw rw = OpenSink(sink);
    if (!rw || save(surface.get(), rw.get()) != 0) {
        if (error) *error = std::string("cannot encode ") + format + ": " + SDL_GetError();
        // Bytes written before the failure are discarded, so an empty result is the sign of
        // failure.
        return {};
    }
    return out;
}

std::vector<uint8_t> Logged(std::vector<uint8_t> bytes, const std::string& error) {
    if (bytes.empty()) Log::Error("Image: " + error);
    return bytes;
}

} // namespace

std::shared_ptr<Bitmap> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string_view source) {
    std::string error;
    std::shared_ptr<Bitmap> bitmap = TryDecode(bytes, &error);
    if (!bitmap) {
        const std::string what = source.empty() ? std::to_string(bytes.size()) + " bytes" : std::string(source);
        Log::Error("Image: cannot decode " + what + ": " + error);
    }
    return bitmap;
}

std::shared_ptr<Bitmap> ImageCodec::TryDecode(std::span<const uint8_t> bytes, std::string* error) {
    InitCodecs();
    auto fail = [&](const char* why) -> std::shared_ptr<Bitmap> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.empty()) return fail("no data");
    // SDL_RWFromConstMem takes its size as an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    // The 1 makes SDL_image close rw whether or not loading succeeds, so rw is not put in an Rw,
    // which would close it twice.
    const Surface loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return fail(IMG_GetError());
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, whatever format the
    // file used.
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return fail(SDL_GetError());

    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = rgba->w;
    bitmap->height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    bitmap->rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    const bool locked = SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) == 0;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the surface's pitch may include padding, while the bitmap
    // has none: a width of 3 takes 12 bytes per row even where the pitch is larger.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(bitmap->rgba.data() + rowBytes * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    if (locked) SDL_UnlockSurface(rgba.get());
    return bitmap;
}

std::vector<uint8_t> ImageCodec::TryEncodeJpeg(const Bitmap& bitmap, int quality, std::string* error) {
    const int q = std::clamp(quality, 0, 100);
    // The 0 leaves the stream open for Encode's Rw to close.
    return Encode(bitmap, "JPEG", [q](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, q); }, error);
}

std::vector<uint8_t> ImageCodec::EncodeJpeg(const Bitmap& bitmap, int quality) {
    std::string error;
    std::vector<uint8_t> bytes = TryEncodeJpeg(bitmap, quality, &error);
    return Logged(std::move(bytes), error);
}

std::vector<uint8_t> ImageCodec::EncodePng(const Bitmap& bitmap) {
    std::string error;
    std::vector<uint8_t> bytes =
        Encode(bitmap, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); }, &error);
    return Logged(std::move(bytes), error);
}

} // namespace engine
