#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"

namespace engine {

bool RectMask::ClipsChildren(const GameObject& object) {
    // Asked for every object drawn and hit-tested, so no list is built.
    for (const auto& c : object.components())
        if (c->enabled() && !c->IsDestroyPending() && dynamic_cast<const RectMask*>(c.get())) return true;
    return false;
}

bool RectMask::IsInsideClips(const GameObject* object, Vec2 worldPoint) {
    if (!object) return false;
    for (const GameObject* o = object->parent(); o; o = o->parent())
        if (ClipsChildren(*o) && o->activeInHierarchy() && !o->transform()->ContainsWorldPoint(worldPoint))
            return false;
    return true;
}

} // namespace engine
