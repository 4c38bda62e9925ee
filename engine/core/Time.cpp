/*
 * Reads frame times from the current engine and answers zero without one; time() narrows
 * timeAsDouble(), which keeps the full precision.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() {
    const Engine* e = Engine::Current();
    return e ? e->deltaTime() : 0.f;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const Engine* e = Engine::Current();
    return e ? e->time() : 0.0;
}
uint64_t Time::frameCount() {
    const Engine* e = Engine::Current();
    return e ? e->frameCount() : 0;
}

} // namespace engine
