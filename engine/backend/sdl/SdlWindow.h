#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/WindowGeometry.h"
#include "engine/core/Math.h"
#include "engine/platform/Bitmap.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

// The game's window: resizable, high-DPI aware, with a hardware renderer when the system has one
// and SDL's software renderer otherwise. Both draw through the same SceneRenderer.
class SdlWindow {
public:
    struct Options {
        std::string title = "Lumivex";
        // Window size in screen points; 0 picks a portrait size that fits the display.
        int width = 0;
        int height = 0;
        bool vsync = true;
        // Skip the hardware renderer (tests, comparisons).
        bool forceSoftware = false;
        // Where the window was last time; it opens there (fitted to the displays there are now), at
        // `width` x `height` instead when those are given.
        std::optional<WindowGeometry> remembered = {};
        // The window's icon (R G B A); none when empty.
        Bitmap icon = {};
    };

    // Null and *error set when there is no display or no renderer at all.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The renderer's name ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }
    bool vsync() const { return vsync_; }

    // The drawing surface in pixels (larger than the window's points on high-DPI screens).
    Vec2 OutputSize() const;
    // A point in window coordinates (mouse events) as output pixels.
    Vec2 WindowToOutput(Vec2 point) const;
    bool minimised() const;

    // Between a window and the whole display (F11).
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's place out of full screen and whether it is in full screen, to remember for next time.
    WindowGeometry Geometry() const { return {windowed_, fullscreen()}; }
    // Takes note of the window's place after the player moved or resized it (outside full screen).
    void NoteMovedOrResized();

    // Draws the engine's scene; Present shows it.
    void Draw(const Engine& engine);
    void Present();
    // The frame drawn last (before Present), R G B A.
    Bitmap ReadPixels() const;
    SceneRenderer& scene() { return *scene_; }

private:
    SdlWindow() = default;

    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    std::string rendererName_;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    WindowGeometry::Rect windowed_ = {};
};

} // namespace engine::sdl
