/*
 * Walks the whole list and logs each field that is not present, going on after the first so that
 * one run names them all.
 */
#include "game/shell/RequireWired.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool RequireWired(const engine::Component& component, std::initializer_list<WiredField> fields) {
    bool complete = true;
    for (const WiredField& field : fields) {
        if (field.present) continue;
        complete = false;
        // A component without an object is still reported, with "?" for the path.
        const engine::GameObject* owner = component.gameObject();
        engine::Log::Error(component.TypeName() + " on \"" + (owner ? owner->Path() : std::string("?")) + "\": " +
                           field.name + " is not set in the scene");
    }
    return complete;
}
