/*
 * The caller's flag decides: false keeps the object and sets the flag, true destroys only the
 * component passed in.
 */
#include "game/shell/KeepAlive.h"

#include "engine/core/Engine.h"

bool KeepAlive::Apply(bool& forDestroy, engine::Component* self) {
    if (forDestroy) {
        engine::Object::Destroy(self);
        return false;
    }
    engine::Engine::Require().DontDestroyOnLoad(self->gameObject());
    forDestroy = true;
    return true;
}
