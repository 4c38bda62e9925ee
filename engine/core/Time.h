#pragma once
#include <cstdint>

namespace engine {

// Frame time of the running engine.
class Time {
public:
    static float deltaTime();
    // Seconds since the engine started, summed from frame times.
    static float time();
    static double timeAsDouble();
    static uint64_t frameCount();
};

} // namespace engine
