#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// A bar with a handle (Unity's Scrollbar, used as a progress bar or a scroll bar). The handle is a
// rectangle given to the bar, normally its child: the bar sets the handle's anchors so that it
// covers `size` of its parent's rectangle along the bar's direction, starting `value` of the free
// length (1 - size) from the start edge, and all of it across. A progress bar keeps value at 0 and
// moves size; a scroll bar sets size to the visible share and value to the scroll position. As the
// handle is anchored, it keeps its share when the bar's rectangle changes size.
class Bar : public Component {
public:
    // The start edge and the way the handle grows.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // The handle's share of the bar, 0..1 (clamped; not a number gives 0).
    float size() const { return size_; }
    void SetSize(float size);
    // Where the handle sits in the free length, 0 at the start edge to 1 at the end (clamped).
    float value() const { return value_; }
    void SetValue(float value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    bool horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }

    // The handle. Giving it sets its anchors and zeroes its offsets, so that it fills its share
    // exactly; offsets set afterwards (SetOffsets, SetSizeDelta) inset it and are kept.
    Transform* handleRect() const;
    void SetHandleRect(Transform* handle);
    // Applies size, value and direction to the handle's anchors (the setters do it already).
    void UpdateHandle();

protected:
    void Awake() override { UpdateHandle(); }

private:
    float size_ = 0.2f;
    float value_ = 0.f;
    Direction direction_ = Direction::LeftToRight;
    Ref<GameObject> handle_;
};

} // namespace engine
