/*
 * Remembers where each pointer was pressed and decides on release whether it was a tap.
 */
#include "engine/backend/sdl/TapGesture.h"

#include <cmath>

namespace engine::sdl {
namespace {
bool Far(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) > TapGesture::kSlop; }
} // namespace

void TapGesture::Press(int64_t pointer, Vec2 point) { pressed_[pointer] = {point, false}; }

void TapGesture::Move(int64_t pointer, Vec2 point) {
    auto it = pressed_.find(pointer);
    if (it != pressed_.end() && Far(it->second.start, point)) it->second.wandered = true;
}

std::optional<Vec2> TapGesture::Release(int64_t pointer, Vec2 point) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return std::nullopt;
    // The release point is checked as well, since no Move may have reported it. Coming back to the
    // start does not undo wandering.
    const bool tap = !it->second.wandered && !Far(it->second.start, point);
    pressed_.erase(it);
    if (!tap) return std::nullopt;
    return point;
}

} // namespace engine::sdl
