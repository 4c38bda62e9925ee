#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Bitmap.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlWindow;

// The frame loop of the window: events, then one engine frame on the real clock, then drawing.
// The mouse, each finger and the wheel go through the engine's pointer input (taps, drags,
// scrolling); typed text and a few keys go to the handlers. A minimised window keeps the game
// running (animations go on) but draws nothing.
class SdlGameLoop {
public:
    struct Handlers {
        // Typed text (any keyboard layout, accents composed), as UTF-8.
        std::function<void(const std::string& utf8)> onText;
        // A key by SDL's name ("Backspace", "Escape", "Return", "Space", "Tab", "Up", ...; "Shift+Tab"
        // with a shift key held); repeats of held keys are left out except for Backspace, Tab and
        // the arrows.
        std::function<void(const std::string& keyName)> onKey;
        // The application goes to the background (phones): the state must be saved now.
        std::function<void()> onBackground;
    };

    // The longest frame time handed to the engine; a longer stall (a dragged or restored window)
    // slows the game down for a frame instead of jumping.
    static constexpr double kMaxFrameTime = 0.1;
    static constexpr double kTargetFrameTime = 1.0 / 60.0;

    SdlGameLoop(Engine& engine, SdlWindow& window, Handlers handlers);
    ~SdlGameLoop();
    SdlGameLoop(const SdlGameLoop&) = delete;
    SdlGameLoop& operator=(const SdlGameLoop&) = delete;

    // One frame. False once the player closed the window (the caller then quits the engine).
    bool RunFrame();
    bool closeRequested() const { return closeRequested_; }
    // Draws the current state and returns it (for screenshots), without showing it.
    Bitmap Capture();
    // Milliseconds the last frame spent updating and drawing.
    double lastUpdateMs() const { return lastUpdateMs_; }
    double lastDrawMs() const { return lastDrawMs_; }

    // Gives every camera of the engine the window's output size, so taps and the scene agree.
    void SyncCameras();
    // A tap at a window pixel (output pixels) through the tap routing.
    void TapAtPixel(Vec2 pixel);

private:
    void Handle(const SDL_Event& event);
    Vec2 PixelToCanvas(Vec2 pixel) const;
    // A mouse position in window points, in canvas units.
    Vec2 MouseToCanvas(int x, int y) const;

    Engine& engine_;
    SdlWindow& window_;
    Handlers handlers_;
    uint64_t lastCounter_ = 0;
    bool closeRequested_ = false;
    double lastUpdateMs_ = 0.0;
    double lastDrawMs_ = 0.0;
};

} // namespace engine::sdl
