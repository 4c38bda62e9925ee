/*
 * Turns a point into at most one click. A walk of the object tree gathers the raycastable graphics
 * in drawing order, the list is reversed to put the topmost first, and the click climbs from that
 * graphic's object through its parents to the first active handler. World and pixel entry points
 * meet in Deliver, each converting its point through the camera, because the handler receives
 * both.
 */
#include "engine/ui/TapRouter.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Collects hits in drawing order; the last one is on top.
void Collect(const GameObject* object, bool receiving, Vec2 point, std::vector<Graphic*>& hits) {
    // An inactive object, or one waiting to be destroyed, takes its whole subtree out of the
    // search.
    if (!object->activeSelf() || object->IsDestroyPending()) return;
    // The nearest receiver above a widget decides for it.
    if (const auto* input = object->GetComponent<CanvasInput>()) receiving = input->receiving();
    // The object's own graphics are tested before the clip check below, so a mask limits its
    // children but not the graphics beside it on the same object.
    if (receiving)
        for (Graphic* g : object->GetComponents<Graphic>())
            if (g->IsRaycastable() && g->ContainsWorldPoint(point)) hits.push_back(g);
    // Nothing below a clipping mask can be hit outside its rectangle.
    if (RectMask::ClipsChildren(*object) && !object->transform()->ContainsWorldPoint(point)) return;
    for (const auto& child : object->children()) Collect(child.get(), receiving, point, hits);
}

IPointerClickHandler* HandlerOn(const GameObject* object) {
    for (const auto& c : object->components()) {
        if (c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerClickHandler*>(c.get())) return handler;
    }
    return nullptr;
}

} // namespace

std::vector<Graphic*> TapRouter::RaycastAll(Vec2 worldPoint) {
    std::vector<Graphic*> hits;
    const Engine* engine = Engine::Current();
    if (!engine) return hits;
    for (const auto& root : engine->roots()) Collect(root.get(), true, worldPoint, hits);
    return {hits.rbegin(), hits.rend()};
}

Graphic* TapRouter::Raycast(Vec2 worldPoint) {
    const auto hits = RaycastAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

TapRouter::Result TapRouter::Deliver(Vec2 worldPoint, Vec2 pixel) {
    Result result;
    result.worldPoint = worldPoint;
    Graphic* top = Raycast(worldPoint);
    if (!top) return result;
    result.hit = top->gameObject();
    for (GameObject* o = result.hit; o; o = o->parent()) {
        IPointerClickHandler* handler = HandlerOn(o);
        if (!handler) continue;
        result.handler = o;
        // A handler that refuses clicks still ends the climb: the result names it with delivered
        // left false, and no parent gets the tap.
        if (!handler->IsClickable()) return result;
        PointerEventData data;
        data.position = pixel;
        data.worldPosition = worldPoint;
        data.pointerPress = result.hit;
        // Set before the call, so a handler that throws still counts as having taken the tap.
        result.delivered = true;
        try {
            handler->OnPointerClick(data);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tap handler failed on '") + o->name() + "': " + e.what());
        } catch (...) {
            Log::Error("Tap handler failed on '" + o->name() + "'");
        }
        return result;
    }
    return result;
}

TapRouter::Result TapRouter::TapAt(Vec2 worldPoint) {
    return Deliver(worldPoint, Camera::WorldToScreen(Camera::CurrentWindowSize(), worldPoint));
}

TapRouter::Result TapRouter::TapAtScreen(Vec2 pixel) {
    return Deliver(Camera::ScreenToWorld(Camera::CurrentWindowSize(), pixel), pixel);
}

Vec2 TapRouter::CentreOf(const GameObject* object) {
    if (!object) return {};
    const Transform* t = object->transform();
    const Vec2 min = t->RectMin();
    // The middle is found in local space and then transformed: a minimum of (-50, -20) with size
    // (100, 40) gives local (0, 0).
    return t->TransformPoint({min.x + t->size().x / 2.f, min.y + t->size().y / 2.f});
}

TapRouter::Result TapRouter::TapObject(const GameObject* object) {
    if (!object) return {};
    return TapAt(CentreOf(object));
}

} // namespace engine
