#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Whether a player could tap an object now, judged before the automation mode taps its centre: it
// must be active, drawn, and have its centre on the canvas (and inside the scroll views that clip
// it). What then gets the tap is up to the tap routing, as for a finger.
class TapTarget {
public:
    // Empty when the object can be tapped; otherwise why not, naming it by `path`.
    static std::string Refusal(const engine::GameObject& object, const std::string& path);
    // The object or something under it shows an enabled graphic with some opacity and some area
    // (a text only with some text).
    static bool IsDrawn(const engine::GameObject& object);
    // Whether `worldPoint` lies inside the viewport of every scroll view that clips `object`.
    static bool InsideScrollViewports(const engine::GameObject& object, engine::Vec2 worldPoint);
};
