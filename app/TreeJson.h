#pragma once
#include "engine/platform/Json.h"

namespace engine {
class Engine;
}

// The automation mode's picture of the scene: every active object in drawing order with its path
// (see ObjectPaths), place, size, local scale and rotation in canvas units, its components, and
// what its widgets show: opacity, text and its colour, sprite, fill of a filled image, whether a
// button takes taps now, an animator's parameters.
class TreeJson {
public:
    static void Write(engine::JsonWriter& w, const engine::Engine& engine);
};
