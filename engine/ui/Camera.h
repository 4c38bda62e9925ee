#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The main camera: maps window pixels (origin top-left, y down) to canvas units (origin at the
// canvas centre, y up) and back. The 1080 x 1920 reference canvas is scaled to fit the window
// whole and centred; the rest of the window is bars, whose pixels map outside the canvas.
class Camera : public Component {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    // The canvas's place in the window, in pixels.
    struct Viewport {
        float x = 0.f;
        float y = 0.f;
        float width = 0.f;
        float height = 0.f;
    };

    // The first active camera of the running engine, or null.
    static Camera* main();
    // The main camera's window size, or the reference size when there is no camera.
    static Vec2 CurrentWindowSize();

    // Pure conversions for a window size; a window with no area counts as the reference size.
    static float CanvasScale(Vec2 windowSize);
    static Viewport CanvasViewport(Vec2 windowSize);
    static Vec2 ScreenToWorld(Vec2 windowSize, Vec2 pixel);
    static Vec2 WorldToScreen(Vec2 windowSize, Vec2 world);
    static bool IsInsideCanvas(Vec2 world);

    Vec2 windowSize() const { return windowSize_; }
    void SetWindowSize(Vec2 size) { windowSize_ = size; }
    // With this camera's window; z is kept.
    Vec3 ScreenToWorldPoint(Vec3 pixel) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    Vec2 windowSize_{kReferenceWidth, kReferenceHeight};
};

} // namespace engine
