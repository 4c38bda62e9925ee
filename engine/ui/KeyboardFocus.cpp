/*
 * Lets keys stand in for a finger: it lists the objects a tap could reach, keeps one as the focus
 * and sends a tap to its centre. The focus is stored only in the FocusRing component inside the
 * object tree, so Ring looks it up again on each call. Targets feeds MoveFocus, which passes its
 * choice to Focus; Focus scrolls the object into view, moves the ring under its root, stores it
 * and places the bars. Whether an object is a target is never cached: IsTarget is asked again on
 * each read, so a covered or disabled object drops out without any notice.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

constexpr const char* kRingName = "FocusRing";
constexpr Color kRingColour{0.98f, 0.75f, 0.14f, 1.f};
constexpr Color kRingInner{0.07f, 0.06f, 0.16f, 1.f};

struct Box {
    Vec2 min{};
    Vec2 max{};
    Vec2 Centre() const { return {(min.x + max.x) / 2.f, (min.y + max.y) / 2.f}; }
    Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The upright box around the object's rectangle in world space. All four corners are transformed,
// since two opposite ones would not be enough if the transform turns the rectangle.
Box WorldBox(const Transform* t) {
    const Vec2 a = t->RectMin();
    const Vec2 s = t->size();
    // Starts inside out, so that the first corner replaces both limits. The upper limit needs
    // lowest(), because min() of a float is the smallest positive number.
    Box box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
            {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec2 corner : {a, Vec2{a.x + s.x, a.y}, Vec2{a.x, a.y + s.y}, Vec2{a.x + s.x, a.y + s.y}}) {
        const Vec2 w = t->TransformPoint(corner);
        box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y)};
        box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y)};
    }
    return box;
}

// The first enabled handler in component order decides for the object. If that one is not
// clickable, IsTarget rejects the object without asking a later handler.
IPointerClickHandler* ClickHandlerOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerClickHandler*>(c.get())) return handler;
    }
    return nullptr;
}

// The object whose handler a tap at the point would reach (the routing's rule), null for none.
GameObject* HandlerAt(Vec2 point) {
    // Only the graphic the raycast returns is followed upwards. If neither it nor an ancestor has
    // a handler the result is null, even when a clickable object lies underneath.
    const Graphic* top = TapRouter::Raycast(point);
    for (GameObject* o = top ? top->gameObject() : nullptr; o; o = o->parent())
        if (ClickHandlerOn(*o)) return o;
    return nullptr;
}

// An object counts as below itself, and a null object is below nothing.
bool IsBelow(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The search starts at the parent, so a scroll view is not inside itself. A disabled view is
// passed over in favour of one further out.
ScrollView* ScrollViewAbove(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (auto* view = p->GetComponent<ScrollView>(); view && view->isActiveAndEnabled()) return view;
    return nullptr;
}

// The canvas is centred on the origin, hence the half sizes; its edges count as inside.
bool OnCanvas(Vec2 p) {
    return std::abs(p.x) <= Camera::kReferenceWidth / 2.f && std::abs(p.y) <= Camera::kReferenceHeight / 2.f;
}

bool IsTarget(GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroyPending() || o.name() == kRingName) return false;
    const IPointerClickHandler* handler = ClickHandlerOn(o);
    if (!handler || !handler->IsClickable()) return false;
    const Box box = WorldBox(o.transform());
    const Vec2 size = box.Size();
    // Layers over the whole canvas are dimmers and catchers, not something to point at.
    if (size.x >= Camera::kReferenceWidth && size.y >= Camera::kReferenceHeight) return false;
    if (size.x <= 0.f || size.y <= 0.f) return false;
    const Vec2 centre = box.Centre();
    // The handler must sit on this very object: a child with its own handler over the centre takes
    // the tap, and then the child is the target.
    if (HandlerAt(centre) == &o) return OnCanvas(centre);
    // Scrolled out of its viewport: a target while the viewport's own centre is open to taps.
    if (ScrollView* view = ScrollViewAbove(o)) {
        const Box port = WorldBox(view->viewport());
        // The centre is within the viewport, yet the tap did not reach the object, so something
        // covers it and scrolling would not help.
        if (port.Contains(centre)) return false;
        const GameObject* atPort = HandlerAt(port.Centre());
        const Graphic* top = TapRouter::Raycast(port.Centre());
        // The second test accepts a viewport whose centre shows plain content without a handler. A
        // pop-up over the view fails both tests, which takes the scrolled-out objects off the
        // list.
        return (atPort && IsBelow(atPort, view->gameObject())) ||
               (top && IsBelow(top->gameObject(), view->gameObject()));
    }
    return false;
}

// Parents come before their children, and an inactive object cuts off its whole subtree. Targets
// sorts stably, so this tree order settles ties.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    if (o.name() == kRingName) return;
    if (IsTarget(o)) out.push_back(&o);
    for (const auto& child : o.children()) Collect(*child, out);
}

// The ring lives as the last child of the focused object's root (see Focus), or as a root of its own.
FocusRing* Ring(bool create) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    const auto ringOn = [](const GameObject& o) -> FocusRing* {
        return o.name() == kRingName && !o.IsDestroyPending() ? o.GetComponent<FocusRing>() : nullptr;
    };
    // Roots and their direct children are enough to search, because Focus attaches the ring
    // directly to a root. A ring being destroyed is skipped, and with `create` set a new one with
    // no target takes its place.
    for (const auto& root : e->roots()) {
        if (FocusRing* ring = ringOn(*root)) return ring;
        for (const auto& child : root->children())
            if (FocusRing* ring = ringOn(*child)) return ring;
    }
    if (!create) return nullptr;
    GameObject* object = GameObject::Create(kRingName);
    // The bars hang from this inner object so that hiding them leaves the outer one active. The
    // outer one carries FocusRing, whose Update has to keep running to show the bars again.
    GameObject* shown = GameObject::Create("Ring", object->transform());
    // Bars rather than an outline: a widget's outline fades with its fill, and the ring has none.
    // A dark inner line keeps the ring visible on light and dark ground alike.
    for (const Color colour : {kRingColour, kRingInner})
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            // The order of creation matters: Follow finds the bars by index, the outer four at 0
            // to 3 and the inner four at 4 to 7.
            GameObject* bar = GameObject::Create(std::string(colour == kRingColour ? "" : "Inner") + side, shown->transform());
            auto* image = bar->AddComponent<Image>();
            image->SetColor(colour);
            // The bars overlap the target's edge and may cover its neighbours. As raycast targets
            // they would take taps meant for those, and would upset the raycasts in IsTarget.
            image->SetRaycastTarget(false);
        }
    shown->SetActive(false);
    return object->AddComponent<FocusRing>();
}

Vec2 Centre(const GameObject* o) { return WorldBox(o->transform()).Centre(); }

// Brings a scrolled-out target into its viewport.
void ScrollIntoView(GameObject& o) {
    ScrollView* view = ScrollViewAbove(o);
    if (!view || !view->content()) return;
    const Box port = WorldBox(view->viewport());
    const Box box = WorldBox(o.transform());
    Vec2 shift{};
    // Moves by the least amount that brings the edge inside: with a viewport from 0 to 100 and a
    // box from 120 to 160 the shift is -60. A box sticking out on both sides is aligned at its
    // lower edge, as that is tested first.
    if (box.min.x < port.min.x) shift.x = port.min.x - box.min.x;
    else if (box.max.x > port.max.x) shift.x = port.max.x - box.max.x;
    if (box.min.y < port.min.y) shift.y = port.min.y - box.min.y;
    else if (box.max.y > port.max.y) shift.y = port.max.y - box.max.y;
    if (!view->horizontal()) shift.x = 0.f;
    if (!view->vertical()) shift.y = 0.f;
    if (shift.x == 0.f && shift.y == 0.f) return;
    // World units to the content's parent's units.
    const Transform* parent = view->content()->parent();
    Vec2 local = shift;
    if (parent) {
        // Subtracting the transformed origin cancels the parent's own position and leaves only its
        // scale and rotation. Under a parent scaled by 2, a shift of 60 becomes 30.
        const Vec2 a = parent->InverseTransformPoint({0.f, 0.f});
        const Vec2 b = parent->InverseTransformPoint(shift);
        local = {b.x - a.x, b.y - a.y};
    }
    view->StopMovement();
    const Vec2 at = view->contentPosition();
    view->SetContentPosition({at.x + local.x, at.y + local.y});
}

GameObject* Nearest(const std::vector<GameObject*>& targets, const GameObject* from, KeyboardFocus::Move move) {
    const Vec2 c = Centre(from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* t : targets) {
        if (t == from) continue;
        const Vec2 p = Centre(t);
        const float dx = p.x - c.x, dy = p.y - c.y;
        float along = 0.f, across = 0.f;
        // World y grows upwards, so Up takes dy as it is and Down negates it. Next and Previous
        // have no direction and give null.
        switch (move) {
        case KeyboardFocus::Move::Up: along = dy; across = dx; break;
        case KeyboardFocus::Move::Down: along = -dy; across = dx; break;
        case KeyboardFocus::Move::Right: along = dx; across = dy; break;
        case KeyboardFocus::Move::Left: along = -dx; across = dy; break;
        default: return nullptr;
        }
        // Objects behind, or level to within one unit, do not lie that way.
        if (along <= 1.f) continue;
        // Straight on beats off to the side.
        const float score = along + 2.f * std::abs(across);
        // An object 100 ahead and 40 to the side scores 180 and loses to one 150 straight ahead.
        // On a tie the earlier one in reading order stays.
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

} // namespace

std::vector<GameObject*> KeyboardFocus::Targets() {
    std::vector<GameObject*> targets;
    const Engine* e = Engine::Current();
    if (!e) return targets;
    const auto roots = e->roots();
    for (const auto& root : roots) Collect(*root, targets);
    std::vector<std::pair<Vec2, GameObject*>> placed;
    // Centres are worked out once here, so the sorts compare stored points instead of transforming
    // corners each time.
    for (GameObject* t : targets) placed.emplace_back(Centre(t), t);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    // Rows: each starts at its highest member; later ones join while they stay within half its height.
    std::vector<GameObject*> ordered;
    for (size_t i = 0; i < placed.size();) {
        const float top = placed[i].first.y;
        const float band = WorldBox(placed[i].second->transform()).Size().y / 2.f;
        size_t j = i + 1;
        // Distances are measured from the row's first member, so a staircase of objects cannot
        // chain into one row. If the first is 80 high at y 300, one 60 high at 275 joins (25 is
        // under 30), while one at 265 starts the next row.
        while (j < placed.size() &&
               top - placed[j].first.y < std::min(band, WorldBox(placed[j].second->transform()).Size().y / 2.f))
            ++j;
        std::stable_sort(placed.begin() + static_cast<long>(i), placed.begin() + static_cast<long>(j),
                         [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        for (size_t k = i; k < j; ++k) ordered.push_back(placed[k].second);
        i = j;
    }
    return ordered;
}

// A target that cannot be tapped at the moment gives null here but stays stored in the ring, so
// the focus returns once it can be tapped again.
GameObject* KeyboardFocus::Focused() {
    FocusRing* ring = Ring(false);
    GameObject* target = ring ? ring->target.get() : nullptr;
    return target && IsTarget(*target) ? target : nullptr;
}

bool KeyboardFocus::Focus(GameObject* object) {
    // Checked before anything is changed, so a refused object leaves the old focus in place.
    if (!object || !IsTarget(*object)) return false;
    FocusRing* ring = Ring(true);
    if (!ring) return false;
    // Scrolling comes before Follow, which reads the object's box to place the bars.
    ScrollIntoView(*object);
    // Last under the target's own root: over everything in it, and over the other roots whenever
    // the target's root is on top (an outside service's overlay keeps itself last among the roots).
    // Keys come between frames, so the tree is not being walked now.
    Transform* root = object->transform();
    while (root->parent()) root = root->parent();
    if (ring->transform()->parent() != root) ring->transform()->SetParent(root, true);
    // Repeated even when the parent is unchanged, because siblings added since the last focus
    // would be drawn over the ring.
    ring->transform()->SetAsLastSibling();
    ring->target = Ref<GameObject>(object);
    ring->Follow();
    return true;
}

GameObject* KeyboardFocus::MoveFocus(Move move) {
    const std::vector<GameObject*> targets = Targets();
    if (targets.empty()) {
        // With nothing to focus the stored target is dropped too, so it does not come back by
        // itself later.
        Clear();
        return nullptr;
    }
    GameObject* current = Focused();
    GameObject* next = targets.front();
    if (current) {
        const auto it = std::find(targets.begin(), targets.end(), current);
        const auto index = static_cast<size_t>(it - targets.begin());
        if (move == Move::Next) {
            next = targets[(index + 1) % targets.size()];
        } else if (move == Move::Previous) {
            // Adding the size first keeps the unsigned index from going below zero: with 3
            // targets, index 0 gives (0 + 3 - 1) % 3 = 2.
            next = targets[(index + targets.size() - 1) % targets.size()];
        } else {
            next = Nearest(targets, current, move);
            if (!next) next = current;
        }
    }
    // Called even when the focus stays, which scrolls the object back into view and puts the ring
    // last again.
    Focus(next);
    return next;
}

TapRouter::Result KeyboardFocus::Activate() {
    GameObject* focused = Focused();
    if (!focused) {
        MoveFocus(Move::Next);
        return {};
    }
    return TapRouter::TapAt(Centre(focused));
}

// IsTarget is not asked here, since it rejects full-canvas layers, which are a main use of this
// call.
TapRouter::Result KeyboardFocus::TapUncovered(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return {};
    constexpr float kStep = 60.f;
    const Box box = WorldBox(object->transform());
    const float halfW = Camera::kReferenceWidth / 2.f, halfH = Camera::kReferenceHeight / 2.f;
    // For an object wholly off the canvas the clipped area turns inside out, the loops do not run
    // and the result is empty.
    const Box area{{std::max(box.min.x, -halfW), std::max(box.min.y, -halfH)},
                   {std::min(box.max.x, halfW), std::min(box.max.y, halfH)}};
    // Points lie 60 apart, starting 30 in from the top left. An object 200 by 100 around the
    // origin is tried at y 20 and -40 and x -70, -10 and 50.
    for (float y = area.max.y - kStep / 2.f; y > area.min.y; y -= kStep)
        for (float x = area.min.x + kStep / 2.f; x < area.max.x; x += kStep)
            if (HandlerAt({x, y}) == object) return TapRouter::TapAt({x, y});
    return {};
}

// Looks for a ring without creating one, and calls Follow so that the bars vanish now instead of
// at the next Update.
void KeyboardFocus::Clear() {
    if (FocusRing* ring = Ring(false)) {
        ring->target = {};
        ring->Follow();
    }
}

void FocusRing::Follow() {
    if (gameObject()->children().empty()) return;
    GameObject* shown = gameObject()->children().front().get();
    GameObject* o = target.get();
    if (!o || !IsTarget(*o)) {
        shown->SetActive(false);
        return;
    }
    const Box box = WorldBox(o->transform());
    // With a margin of 10 and widths of 8 and 3, the outer frame runs from 10 to 2 units outside
    // the object and the inner one from 2 outside to 1 inside. For an object 100 wide, `outer` is
    // 120 wide and `within` 104.
    const float m = KeyboardFocus::kRingMargin, w = KeyboardFocus::kRingWidth, inner = KeyboardFocus::kRingInnerWidth;
    const Box outer{{box.min.x - m, box.min.y - m}, {box.max.x + m, box.max.y + m}};
    const Box within{{outer.min.x + w, outer.min.y + w}, {outer.max.x - w, outer.max.y - w}};
    const auto& bars = shown->children();
    // Top, bottom, left, right of a frame `thick` wide inside `b`.
    const auto frame = [&](size_t first, const Box& b, float thick) {
        const Vec2 size = b.Size();
        const Vec2 c = b.Centre();
        // Each point is the middle of a bar, half a thickness in from the edge. The bars run the
        // full length of their sides and overlap at the corners, leaving no gaps there.
        const Vec3 at[4] = {{c.x, b.max.y - thick / 2.f, 0.f}, {c.x, b.min.y + thick / 2.f, 0.f},
                            {b.min.x + thick / 2.f, c.y, 0.f}, {b.max.x - thick / 2.f, c.y, 0.f}};
        const Vec2 sizes[4] = {{size.x, thick}, {size.x, thick}, {thick, size.y}, {thick, size.y}};
        for (size_t i = 0; i < 4 && first + i < bars.size(); ++i) {
            Transform* t = bars[first + i]->transform();
            t->SetPosition(at[i]);
            t->SetSize(sizes[i]);
        }
    };
    frame(0, outer, w);
    frame(4, within, inner);
    shown->SetActive(true);
}

} // namespace engine
