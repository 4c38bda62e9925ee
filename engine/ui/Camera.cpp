/*
 * Converts between window pixels and canvas units with one uniform scale, measuring both from
 * their centres and flipping y. The static functions take a window size and pass it through Usable
 * first. The member versions supply this camera's stored size and carry z through.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Zero, negative, infinite or not-a-number sizes give the reference size, as ScreenToWorld divides
// by the scale made from this.
Vec2 Usable(Vec2 windowSize) {
    const bool valid = std::isfinite(windowSize.x) && std::isfinite(windowSize.y) && windowSize.x > 0.f &&
                       windowSize.y > 0.f;
    return valid ? windowSize : Vec2{Camera::kReferenceWidth, Camera::kReferenceHeight};
}
} // namespace

Camera* Camera::main() {
    const Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<Camera>() : nullptr;
}

Vec2 Camera::CurrentWindowSize() {
    const Camera* camera = main();
    return camera ? Usable(camera->windowSize()) : Vec2{kReferenceWidth, kReferenceHeight};
}

float Camera::CanvasScale(Vec2 windowSize) {
    const Vec2 w = Usable(windowSize);
    // The smaller ratio makes both sides fit: a 1080 x 2400 window gives min(1, 1.25) = 1, and
    // CanvasViewport then leaves bars of 240 pixels above and below.
    return std::min(w.x / kReferenceWidth, w.y / kReferenceHeight);
}

Camera::Viewport Camera::CanvasViewport(Vec2 windowSize) {
    const Vec2 w = Usable(windowSize);
    const float scale = CanvasScale(w);
    Viewport v;
    v.width = kReferenceWidth * scale;
    v.height = kReferenceHeight * scale;
    v.x = (w.x - v.width) / 2.f;
    v.y = (w.y - v.height) / 2.f;
    return v;
}

Vec2 Camera::ScreenToWorld(Vec2 windowSize, Vec2 pixel) {
    const Vec2 w = Usable(windowSize);
    const float scale = CanvasScale(w);
    // In a 540 x 960 window the scale is 0.5, so pixel (0, 0) becomes (-540, 960), the canvas's
    // top-left corner.
    return {(pixel.x - w.x / 2.f) / scale, (w.y / 2.f - pixel.y) / scale};
}

Vec2 Camera::WorldToScreen(Vec2 windowSize, Vec2 world) {
    const Vec2 w = Usable(windowSize);
    const float scale = CanvasScale(w);
    return {w.x / 2.f + world.x * scale, w.y / 2.f - world.y * scale};
}

bool Camera::IsInsideCanvas(Vec2 world) {
    return std::fabs(world.x) <= kReferenceWidth / 2.f && std::fabs(world.y) <= kReferenceHeight / 2.f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 pixel) const {
    const Vec2 w = ScreenToWorld(windowSize_, pixel.xy());
    return {w.x, w.y, pixel.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 p = WorldToScreen(windowSize_, world.xy());
    return {p.x, p.y, world.z};
}

} // namespace engine
