/*
 * Decides whether an object can take a tap at its centre and, if not, says why in words. Refusal
 * runs its checks in turn and stops at the first that fails: active, drawn, centre on the canvas,
 * centre inside the clipping scroll views. The drawn check walks down the object's subtree, while
 * the two place checks share one centre taken from the tap router.
 */
#include "app/TapTarget.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"

namespace {

bool Shows(const engine::Graphic& g) {
    if (!g.isActiveAndEnabled() || g.IsDestroyPending() || !(g.DisplayColor().a > 0.f)) return false;
    const engine::Transform* t = g.transform();
    // The absolute value lets a mirrored object count: scale (-1, 1) on a 10 by 20 rectangle gives
    // -200, an area of 200.
    const float area = std::fabs(t->LocalToWorld().Determinant() * t->size().x * t->size().y);
    // Written as a negated comparison so that a NaN area is refused as well as zero.
    if (!(area > 0.f)) return false;
    if (const auto* text = dynamic_cast<const engine::Text*>(&g)) return !text->DisplayText().empty();
    return true;
}

std::string Point(engine::Vec2 p) {
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

} // namespace

bool TapTarget::IsDrawn(const engine::GameObject& object) {
    if (!object.activeSelf() || object.IsDestroyPending()) return false;
    for (const auto* g : object.GetComponents<engine::Graphic>())
        if (Shows(*g)) return true;
    for (const auto& child : object.children())
        if (IsDrawn(*child)) return true;
    return false;
}

// A scroll view hides what lies outside its viewport even where that is on the canvas.
bool TapTarget::InsideScrollViewports(const engine::GameObject& object, engine::Vec2 centre) {
    return engine::RectMask::IsInsideClips(&object, centre);
}

std::string TapTarget::Refusal(const engine::GameObject& object, const std::string& path) {
    if (!object.activeInHierarchy()) return path + " is inactive";
    if (!IsDrawn(object)) return path + " is not drawn (no visible graphic on it or under it)";
    const engine::Vec2 centre = engine::TapRouter::CentreOf(&object);
    if (!engine::Camera::IsInsideCanvas(centre))
        return path + " has its centre " + Point(centre) + " outside the canvas";
    if (!InsideScrollViewports(object, centre))
        return path + " has its centre " + Point(centre) + " outside its scroll view";
    return {};
}
