/*
 * Goes through all the fields and logs each unset one, without stopping at the first, so that one
 * run names them all.
 */
#include "game/shell/WiringCheck.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool CheckWiring(const engine::Component& owner, std::initializer_list<RequiredField> fields) {
    bool all = true;
    for (const RequiredField& field : fields) {
        if (field.wired) continue;
        all = false;
        // An owner without an object is still reported, with "?" for the path.
        const engine::GameObject* object = owner.gameObject();
        engine::Log::Error(owner.TypeName() + " on \"" + (object ? object->Path() : std::string("?")) +
                           "\": the scene did not set " + field.name);
    }
    return all;
}
