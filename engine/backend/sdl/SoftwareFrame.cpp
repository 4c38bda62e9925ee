/*
 * Renders the engine's scene into an ARGB surface in memory and can turn the result into a PNG.
 * The constructor builds surface, renderer and scene in that order, each needing the one before,
 * and stops at the first failure. Draw fills the surface, Pixels copies it out as R G B A, and
 * SavePng chains both with WritePng.
 */
#include "engine/backend/sdl/SoftwareFrame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"

namespace engine::sdl {

SoftwareFrame::SoftwareFrame(int width, int height, std::unique_ptr<FontSet> fonts)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        Log::Error(std::string("Cannot make a frame surface: ") + SDL_GetError());
        return;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        Log::Error(std::string("Cannot start the software renderer: ") + SDL_GetError());
        return;
    }
    // Fonts are filled in only once the renderer exists, so a failed start builds no default set.
    if (!fonts) fonts = std::make_unique<FontSet>();
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), std::move(fonts));
}

SoftwareFrame::~SoftwareFrame() {
    // The renderer's textures go before the renderer, the renderer before its surface.
    scene_.reset();
    renderer_.reset();
}

void SoftwareFrame::Draw(const Engine& engine) {
    if (!scene_) return;
    scene_->Draw(engine);
    // SDL may hold drawing commands in a queue; presenting runs them, so Pixels finds the finished
    // frame in the surface.
    SDL_RenderPresent(renderer_.get());
}

Bitmap SoftwareFrame::Pixels() const {
    Bitmap out;
    if (!surface_) return out;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // RGBA32 means the byte order R, G, B, A on any endianness. The surface's own pitch is passed
    // because its rows may be padded, while the output rows are tightly packed.
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4);
    return out;
}

bool SoftwareFrame::SavePng(const Engine& engine, const std::filesystem::path& file, std::string* error) {
    if (!ok()) {
        if (error) *error = "the software renderer is not available";
        return false;
    }
    Draw(engine);
    return WritePng(Pixels(), file, error);
}

bool WritePng(const Bitmap& bitmap, const std::filesystem::path& file, std::string* error) {
    const std::vector<uint8_t> png = ImageCodec::EncodePng(bitmap);
    if (png.empty()) {
        if (error) *error = "the frame could not be encoded";
        return false;
    }
    std::string why;
    if (!FileIo::WriteAtomically(file, std::span<const uint8_t>(png), &why)) {
        if (error) *error = "cannot write " + file.string() + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

} // namespace engine::sdl
