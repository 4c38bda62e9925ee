#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/Math.h"

namespace engine::sdl {

// Turns presses and releases of the mouse and of each finger into taps: a release close to its
// press is a tap at the release point; a drag that wanders further is none. Points are canvas units.
class TapGesture {
public:
    // How far a finger may wander and still tap, in canvas units.
    static constexpr float kSlop = 40.f;
    // The mouse's pointer id; fingers use their own.
    static constexpr int64_t kMouse = -1;

    void Press(int64_t pointer, Vec2 point);
    // The tap point, when the release ends a tap.
    std::optional<Vec2> Release(int64_t pointer, Vec2 point);
    // A pointer that moved off too far stops being a tap.
    void Move(int64_t pointer, Vec2 point);
    void Cancel(int64_t pointer) { pressed_.erase(pointer); }
    void CancelAll() { pressed_.clear(); }
    bool IsPressed(int64_t pointer) const { return pressed_.count(pointer) != 0; }

private:
    struct Press_ {
        Vec2 start{};
        bool wandered = false;
    };
    std::map<int64_t, Press_> pressed_;
};

} // namespace engine::sdl
