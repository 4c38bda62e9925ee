/*
 * Moves the content in answer to drags, wheel steps and the passing of frames. ViewBox and
 * ContentBox express both rectangles in the content's parent's units, and OffsetFor compares them
 * to get the correction that the drag, wheel and frame code apply. While a drag lasts, Update only
 * measures the speed, by comparing the position with previousPosition_; otherwise it springs or
 * glides the content using velocity_. Position changes pass through WriteContentPosition, which
 * raises onValueChanged, so listeners can run in the middle of these methods.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Speeds below this many units per second count as stopped.
constexpr float kStopSpeed = 1.f;
// An elastic content this close to its place is put there, so that it comes to rest.
constexpr float kSettleDistance = 0.5f;

// Returns a reference, so that the loops over both axes can assign to a component.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far past its edge dragged content shows: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // The result grows with the pull but stays below viewSize: with a view of 100, a pull of 100
    // gives a share of 1.55 and shows about 35.5. The sign follows the pull.
    const float share = std::fabs(overStretching) * 0.55f / viewSize + 1.f;
    return (1.f - 1.f / share) * viewSize * (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards the target; speed is carried between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Elasticity may be set to 0, which would divide by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 however long the frame is, so a slow frame
    // cannot make the spring blow up.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.f) == (next > target)) {
        next = target;
        speed = 0.f;
    }
    return next;
}

// Bit 0 of i picks the right side and bit 1 the upper one, so 0 is the minimum corner and 3 the
// maximum, in the transform's own space.
Vec2 Corner(const Transform* t, int i) {
    const Vec2 min = t->RectMin();
    const Vec2 size = t->size();
    return {min.x + (i & 1 ? size.x : 0.f), min.y + (i & 2 ? size.y : 0.f)};
}

} // namespace

Transform* ScrollView::content() const {
    GameObject* o = content_.get();
    return o ? o->transform() : nullptr;
}

void ScrollView::SetContent(Transform* content) {
    content_ = content ? content->gameObject() : nullptr;
    velocity_ = {};
    dragging_ = false;
    // Otherwise a drag begun before the next Update would take the distance between the old and
    // the new content's positions for speed.
    previousPosition_ = ReadContentPosition();
}

Transform* ScrollView::viewport() const {
    if (GameObject* o = viewport_.get()) return o->transform();
    return transform();
}

void ScrollView::SetViewport(Transform* viewport) {
    viewport_ = viewport ? viewport->gameObject() : nullptr;
    // After a null, viewport() falls back to the scroll view's own transform, so that object gets
    // the mask. A mask on the former viewport stays there.
    EnsureMask();
}

void ScrollView::SetHorizontal(bool on) {
    horizontal_ = on;
    if (!on) velocity_.x = 0.f;
}

void ScrollView::SetVertical(bool on) {
    vertical_ = on;
    if (!on) velocity_.y = 0.f;
}

void ScrollView::SetInertia(bool on) {
    inertia_ = on;
    if (!on) velocity_ = {};
}

void ScrollView::SetVelocity(Vec2 velocity) {
    // Speed along a switched-off axis is dropped.
    velocity_ = {horizontal_ ? velocity.x : 0.f, vertical_ ? velocity.y : 0.f};
}

void ScrollView::EnsureMask() {
    Transform* view = viewport();
    GameObject* o = view ? view->gameObject() : nullptr;
    if (o && !o->IsDestroyPending() && !o->GetComponent<RectMask>()) o->AddComponent<RectMask>();
}

void ScrollView::Awake() {
    EnsureMask();
    previousPosition_ = ReadContentPosition();
}

void ScrollView::OnDisable() {
    // PointerInput sends no OnEndDrag to a disabled component, so the drag has to be ended here;
    // otherwise Update would still see one after the view is enabled again.
    dragging_ = false;
    velocity_ = {};
}

Vec2 ScrollView::ReadContentPosition() const {
    const Transform* c = content();
    return c ? c->anchoredPosition() : Vec2{};
}

void ScrollView::WriteContentPosition(Vec2 position) {
    Transform* c = content();
    if (!c) return;
    const Vec2 old = c->anchoredPosition();
    // Content at rest is written again by some callers; returning here keeps onValueChanged for
    // real changes.
    if (old.x == position.x && old.y == position.y) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke();
}

void ScrollView::SetContentPosition(Vec2 position) {
    WriteContentPosition(position);
    // Keeps the jump from being measured as speed. It is read back because a listener may have
    // moved the content further. velocity_ is left alone, so a glide goes on from the new place.
    previousPosition_ = ReadContentPosition();
    // A drag goes on from the new place.
    contentStart_ = previousPosition_;
    pointerStart_ = {};
    dragging_ = false;
}

Vec2 ScrollView::ToContentSpace(Vec2 worldPoint) const {
    const Transform* c = content();
    const Transform* parent = c ? c->parent() : nullptr;
    // Without a parent, the content's position is already in world units.
    return parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
}

ScrollView::Box ScrollView::ViewBox() const {
    const Transform* view = viewport();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first corner sets both ends. All four corners are needed because a
    // rotated viewport has its extremes at any of them.
    Box box{{kInf, kInf}, {-kInf, -kInf}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = ToContentSpace(view->TransformPoint(Corner(view, i)));
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

// Requires content: callers check content() first.
ScrollView::Box ScrollView::ContentBox(const Box& view) const {
    const Transform* c = content();
    const Affine2 toParent = c->LocalMatrix();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Box box{{kInf, kInf}, {-kInf, -kInf}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toParent.Apply(Corner(c, i));
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // Content smaller than the viewport rests where its pivot says (a top pivot: at the top).
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 0..100, content at 0..60 and a pivot of 1, the excess is 40 and the box
        // becomes -40..60. OffsetFor then asks for +40, which puts the content at 60 to 100's end,
        // the top.
        const float excess = (At(view.max, axis) - At(view.min, axis)) - (At(box.max, axis) - At(box.min, axis));
        if (excess <= 0.f) continue;
        At(box.min, axis) -= excess * At(pivot, axis);
        At(box.max, axis) += excess * (1.f - At(pivot, axis));
    }
    return box;
}

// With a view of 0..100 and content at -50..150, a delta of 70 would leave a gap of 20 at the low
// end, so the offset is -20. ContentBox makes the box at least as large as the view, so one
// correction per axis is enough.
Vec2 ScrollView::OffsetFor(Vec2 delta) const {
    Vec2 offset{};
    if (!content() || movementType_ == MovementType::Unrestricted) return offset;
    const Box view = ViewBox();
    const Box box = ContentBox(view);
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisEnabled(axis)) continue;
        const float min = At(box.min, axis) + At(delta, axis);
        const float max = At(box.max, axis) + At(delta, axis);
        if (min > At(view.min, axis)) {
            At(offset, axis) = At(view.min, axis) - min;
        } else if (max < At(view.max, axis)) {
            At(offset, axis) = At(view.max, axis) - max;
        }
    }
    return offset;
}

float ScrollView::NormalizedOnAxis(int axis) const {
    if (!content()) return 0.f;
    const Box view = ViewBox();
    const Box box = ContentBox(view);
    const float hidden = (At(box.max, axis) - At(box.min, axis)) - (At(view.max, axis) - At(view.min, axis));
    // Nothing is hidden, so there is no range to divide by: the answer is 1 when the content sits
    // below or left of its resting place, otherwise 0.
    if (hidden <= 0.001f) return At(view.min, axis) > At(box.min, axis) + 0.001f ? 1.f : 0.f;
    // With a view of 0..100 and content at -50..250, 200 units are hidden and the result is 50 /
    // 200 = 0.25. It is not clamped, so pulled content can give values outside 0..1.
    return (At(view.min, axis) - At(box.min, axis)) / hidden;
}

void ScrollView::SetNormalizedOnAxis(int axis, float value) {
    if (!content() || std::isnan(value)) return;
    const Box view = ViewBox();
    const Box box = ContentBox(view);
    const float hidden = (At(box.max, axis) - At(box.min, axis)) - (At(view.max, axis) - At(view.min, axis));
    if (hidden <= 0.f) return;
    Vec2 position = ReadContentPosition();
    // Shifts the content so that its low edge lies value * hidden below the view's. With a view of
    // 0..100, content at -50..250 and a value of 1, the shift is -150 and the content ends at
    // -200..100.
    At(position, axis) += At(view.min, axis) - Clamp01(value) * hidden - At(box.min, axis);
    SetContentPosition(position);
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    // Each axis reads and writes the position by itself, so onValueChanged may run twice, the
    // first time with only x moved.
    SetNormalizedOnAxis(0, value.x);
    SetNormalizedOnAxis(1, value.y);
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) { StopMovement(); }

void ScrollView::OnBeginDrag(const PointerEventData& eventData) {
    if (!content()) return;
    dragging_ = true;
    dragPointer_ = eventData.pointerId;
    // From where the drag begins, not the press, so the content does not jump by the slop.
    pointerStart_ = ToContentSpace(eventData.worldPosition);
    contentStart_ = ReadContentPosition();
}

void ScrollView::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId != dragPointer_ || !content()) return;
    const Vec2 current = ReadContentPosition();
    const Vec2 pointer = ToContentSpace(eventData.worldPosition);
    // Measured from the start of the drag instead of adding up deltas, so that after a pull past
    // the edge the content meets the pointer again on the way back.
    Vec2 position = contentStart_ + (pointer - pointerStart_);
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    const Vec2 offset = OffsetFor(position - current);
    position = position + offset;
    // The position is at the edge by now, and part of the pull is given back: with a view size of
    // 100 and an offset of -100, the content shows about 35.5 past its edge.
    if (movementType_ == MovementType::Elastic) {
        const Box view = ViewBox();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.f)
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.max, axis) - At(view.min, axis));
    }
    WriteContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData& eventData) {
    // velocity_ keeps the speed measured during the drag, and Update glides on from it.
    if (eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollView::OnScroll(const PointerEventData& eventData) {
    if (!content()) return;
    const Vec2 steps = eventData.scrollDelta;
    // Wheel up shows what lies above: the content moves down.
    Vec2 move{-steps.x, -steps.y};
    if (vertical_ && !horizontal_) {
        // A mostly sideways wheel drives the only free axis: steps of (1, 0) at a sensitivity of
        // 120 move the content up by 120.
        if (std::fabs(steps.x) > std::fabs(steps.y)) move.y = steps.x;
        move.x = 0.f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(steps.y) > std::fabs(steps.x)) move.x = steps.y;
        move.y = 0.f;
    }
    if (!horizontal_ && !vertical_) return;
    StopMovement();
    const Vec2 current = ReadContentPosition();
    Vec2 position = current + move * scrollSensitivity_;
    if (movementType_ != MovementType::Unrestricted) position = position + OffsetFor(position - current);
    WriteContentPosition(position);
    previousPosition_ = ReadContentPosition();
}

void ScrollView::Update() {
    if (!content()) return;
    const float dt = Time::deltaTime();
    // The speed measurement below divides by dt.
    if (dt <= 0.f) return;
    const Vec2 current = ReadContentPosition();
    const Vec2 offset = OffsetFor({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 next = current;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (!AxisEnabled(axis)) {
                speed = 0.f;
            } else if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.f) {
                const float target = At(current, axis) + At(offset, axis);
                // Must be both near and slow: 0.3 units away at 5 units per second is put in
                // place, while at 50 it is left to the spring.
                if (std::fabs(At(offset, axis)) < kSettleDistance && std::fabs(speed) < kStopSpeed * 10.f) {
                    At(next, axis) = target;
                    speed = 0.f;
                } else {
                    At(next, axis) = SmoothDamp(At(current, axis), target, speed, elasticity_, dt);
                    if (std::fabs(speed) < kStopSpeed) speed = 0.f;
                }
            } else if (inertia_) {
                // Raising to dt makes the slowdown independent of the frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second, whatever the number of frames.
                speed *= std::pow(decelerationRate_, dt);
                if (std::fabs(speed) < kStopSpeed) speed = 0.f;
                At(next, axis) += speed * dt;
            } else {
                speed = 0.f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Also brings content that was already outside straight back to the edge, even when it
            // has no speed.
            const Vec2 back = OffsetFor(next - current);
            next = next + back;
            // Stopped at an edge: nothing left to glide.
            if (back.x != 0.f) velocity_.x = 0.f;
            if (back.y != 0.f) velocity_.y = 0.f;
        }
        WriteContentPosition(next);
    }
    if (dragging_ && inertia_) {
        const Vec2 now = ReadContentPosition();
        const Vec2 measured = (now - previousPosition_) * (1.f / dt);
        // Blends over several frames, so one uneven frame does not decide the glide: a dt of 0.02
        // takes a fifth of the new measurement, and 0.1 or more takes it whole. A finger held
        // still before the release lets the speed fade.
        const float share = std::min(1.f, dt * 10.f);
        velocity_ = {Lerp(velocity_.x, horizontal_ ? measured.x : 0.f, share),
                     Lerp(velocity_.y, vertical_ ? measured.y : 0.f, share)};
    }
    // Read last, so that the next frame's measurement leaves out what this one moved.
    previousPosition_ = ReadContentPosition();
}

} // namespace engine
