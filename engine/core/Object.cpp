/*
 * Hands out increasing instance ids from 1 and passes Destroy to the current engine, if any.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
uint64_t g_nextObjectId = 1;
}

Object::Object() : id_(g_nextObjectId++) {}

void Object::Destroy(Object* object) {
    if (Engine* e = Engine::Current()) e->Destroy(object);
}

} // namespace engine
