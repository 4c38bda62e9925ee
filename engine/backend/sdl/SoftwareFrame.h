#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/platform/Bitmap.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

// Draws frames with SDL's software renderer into a surface in memory: no display, no window and no
// video driver needed. Used for screenshots in headless runs, the screenshot test and the frame
// benchmark. The caches persist across frames, as in a window.
class SoftwareFrame {
public:
    // Texts use the given fonts, or the game's Noto Sans when none are given.
    SoftwareFrame(int width, int height, std::unique_ptr<FontSet> fonts = nullptr);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    // False (one error line) when the surface or the renderer could not be made.
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Draw(const Engine& engine);
    // The last drawn frame, R G B A bytes per pixel.
    Bitmap Pixels() const;
    // Draws a frame and writes it as a PNG; false with *error set when it cannot.
    bool SavePng(const Engine& engine, const std::filesystem::path& file, std::string* error);

    SceneRenderer* renderer() { return scene_.get(); }

private:
    int width_ = 0;
    int height_ = 0;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;
};

// Writes pixels as a PNG file (through a temporary name, so a reader never sees half a file).
bool WritePng(const Bitmap& bitmap, const std::filesystem::path& file, std::string* error);

} // namespace engine::sdl
