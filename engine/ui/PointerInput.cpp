/*
 * Tracks pressed pointers in one map keyed by id, shared by all the functions here. Press adds a
 * record, Move updates it and decides once whether the pointer has become a drag, and Release and
 * Cancel copy the record out and erase it before they report the end of a drag. Handlers are user
 * code that may call back into this class, so records are looked up again after a call that needs
 * them. Wheel stands apart and uses no record.
 */
#include "engine/ui/PointerInput.h"

#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace engine {
namespace {

struct Pointer {
    Vec2 press{};
    Vec2 last{};
    // The topmost target at the press; a drag looks for its handler from here.
    Ref<GameObject> pressed;
    // Filled in when a drag begins, so it is empty while the pointer may still tap. It is checked
    // with Live before each later call, as the component can be disabled or destroyed in mid-drag.
    Ref<Component> handler;
    // Moved further than a tap may: the release taps nothing.
    bool wandered = false;
    bool dragging = false;
};

std::map<int64_t, Pointer>& Pointers() {
    static std::map<int64_t, Pointer> pointers;
    // The comma expression lets the registration run as the initialiser of a static, so it happens
    // once, on the first call.
    static const bool registered = (ClassState::Register([] { Pointers().clear(); }), true);
    (void)registered;
    return pointers;
}

// The result points into the map. Adding other pointers leaves it valid, but erasing this id does
// not, so it must not be kept across a handler call.
Pointer* Find(int64_t id) {
    auto& pointers = Pointers();
    auto it = pointers.find(id);
    return it == pointers.end() ? nullptr : &it->second;
}

// The limit itself still counts as near: an offset of (24, 32) is exactly 40 and may tap, while
// (30, 40) is 50 and may not.
bool Far(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) > PointerInput::kSlop; }

bool Live(const Component* c) { return c && !c->IsDestroyPending() && c->isActiveAndEnabled(); }

// Takes canvas units and derives the window position from them; scrollDelta stays zero.
PointerEventData Data(int64_t id, const Pointer& p, Vec2 point, Vec2 delta) {
    PointerEventData data;
    data.position = Camera::WorldToScreen(Camera::CurrentWindowSize(), point);
    data.worldPosition = point;
    data.pointerPress = p.pressed.get();
    data.pointerId = id;
    data.pressWorldPosition = p.press;
    data.delta = delta;
    return data;
}

// A handler that throws is logged; the pointer goes on as if it had returned.
template <class Call>
void Guarded(const Component* c, const char* what, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " handler failed on '" + c->name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " handler failed on '" + c->name() + "'");
    }
}

// Component and the handler interfaces are separate bases, so a dynamic_cast is needed to cross
// between them; it gives null when the component lacks the interface.
template <class Interface>
Interface* As(Component* c) {
    return dynamic_cast<Interface*>(c);
}

} // namespace

// With two nested lists and one finger already dragging the inner one, a second finger pressed on
// the same tile gets the outer list.
Component* PointerInput::FindDragHandler(GameObject* from, int64_t pointerId) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components()) {
            if (!Live(c.get()) || !As<IDragHandler>(c.get())) continue;
            bool taken = false;
            for (const auto& [id, p] : Pointers())
                if (id != pointerId && p.dragging && p.handler.get() == c.get()) taken = true;
            // Held by another finger: this one may still drag something further up.
            if (!taken) return c.get();
        }
    return nullptr;
}

void PointerInput::EndDrag(Component* handler, const PointerEventData& data) {
    // A handler that was disabled or destroyed during the drag gets no OnEndDrag and has to reset
    // its own state.
    if (!Live(handler)) return;
    Guarded(handler, "Drag", [&] { As<IDragHandler>(handler)->OnEndDrag(data); });
}

void PointerInput::Press(int64_t pointerId, Vec2 canvasPoint) {
    if (IsPressed(pointerId)) Cancel(pointerId);
    Pointer p;
    p.press = p.last = canvasPoint;
    if (Graphic* top = TapRouter::Raycast(canvasPoint)) p.pressed = top->gameObject();
    Component* candidate = FindDragHandler(p.pressed.get(), pointerId);
    // Stored before the handler runs, so that a handler asking about or cancelling this pointer
    // finds it. The candidate is not stored: Move searches again when the drag begins.
    Pointers()[pointerId] = p;
    if (candidate) {
        const PointerEventData data = Data(pointerId, p, canvasPoint, {});
        Guarded(candidate, "Drag", [&] { As<IDragHandler>(candidate)->OnInitializePotentialDrag(data); });
    }
}

void PointerInput::Move(int64_t pointerId, Vec2 canvasPoint) {
    Pointer* p = Find(pointerId);
    if (!p) return;
    const Vec2 delta = canvasPoint - p->last;
    p->last = canvasPoint;
    // Runs once per press. If no handler is found then, the pointer stays without one until its
    // release, and coming back to the press point does not make it a tap again.
    if (!p->wandered && Far(p->press, canvasPoint)) {
        p->wandered = true;
        if (Component* handler = FindDragHandler(p->pressed.get(), pointerId)) {
            p->handler = handler;
            p->dragging = true;
            const PointerEventData data = Data(pointerId, *p, canvasPoint, delta);
            Guarded(handler, "Drag", [&] { As<IDragHandler>(handler)->OnBeginDrag(data); });
            // The handler may have cancelled the pointer.
            p = Find(pointerId);
            if (!p) return;
        }
    }
    // The move that begins a drag goes on to here, so OnBeginDrag is followed by an OnDrag with
    // the same delta.
    if (!p->dragging || delta == Vec2{}) return;
    Component* handler = p->handler.get();
    if (!Live(handler)) return;
    const PointerEventData data = Data(pointerId, *p, canvasPoint, delta);
    Guarded(handler, "Drag", [&] { As<IDragHandler>(handler)->OnDrag(data); });
}

TapRouter::Result PointerInput::Release(int64_t pointerId, Vec2 canvasPoint) {
    TapRouter::Result result;
    result.worldPoint = canvasPoint;
    if (!IsPressed(pointerId)) return result;
    // The lift point counts as a last move: a jump past the slop with no move events is a drag too.
    Move(pointerId, canvasPoint);
    Pointer* found = Find(pointerId);
    if (!found) return result;
    // Copied and erased first, so that OnEndDrag already sees the pointer as up, and a new press
    // made from it is not erased afterwards.
    const Pointer p = *found;
    Pointers().erase(pointerId);
    if (p.dragging) {
        Component* handler = p.handler.get();
        if (handler) result.dragged = handler->gameObject();
        EndDrag(handler, Data(pointerId, p, canvasPoint, {}));
        return result;
    }
    if (p.wandered) return result;
    return TapRouter::TapAt(canvasPoint);
}

GameObject* PointerInput::Wheel(Vec2 canvasPoint, Vec2 steps) {
    Graphic* top = TapRouter::Raycast(canvasPoint);
    if (!top) return nullptr;
    for (GameObject* o = top->gameObject(); o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* handler = As<IScrollHandler>(c.get());
            if (!handler || !Live(c.get())) continue;
            PointerEventData data;
            data.position = Camera::WorldToScreen(Camera::CurrentWindowSize(), canvasPoint);
            data.worldPosition = canvasPoint;
            data.pointerPress = top->gameObject();
            data.pointerId = kMouse;
            data.pressWorldPosition = canvasPoint;
            data.scrollDelta = steps;
            // A handler that throws still counts as having taken the wheel: the search stops and
            // its object is returned.
            Guarded(c.get(), "Scroll", [&] { handler->OnScroll(data); });
            return o;
        }
    return nullptr;
}

void PointerInput::Cancel(int64_t pointerId) {
    Pointer* found = Find(pointerId);
    if (!found) return;
    const Pointer p = *found;
    Pointers().erase(pointerId);
    if (p.dragging) EndDrag(p.handler.get(), Data(pointerId, p, p.last, {}));
}

void PointerInput::CancelAll() {
    // The ids are collected first because Cancel erases from the map and handlers may change it
    // too, which would break a loop over it. An id that is gone by its turn is ignored.
    std::vector<int64_t> ids;
    for (const auto& [id, p] : Pointers()) ids.push_back(id);
    for (int64_t id : ids) Cancel(id);
}

bool PointerInput::IsPressed(int64_t pointerId) { return Find(pointerId) != nullptr; }

bool PointerInput::IsDragging(int64_t pointerId) {
    const Pointer* p = Find(pointerId);
    return p && p->dragging;
}

} // namespace engine
