#pragma once
#include "engine/platform/Json.h"

namespace engine {
class Engine;
}

// The automation mode's picture of the scene: every active object in drawing order with its path,
// place and size in canvas units, its components, its text and whether it takes taps now.
class TreeJson {
public:
    static void Write(engine::JsonWriter& w, const engine::Engine& engine);
};
