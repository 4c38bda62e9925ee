/*
 * Size and value are clamped as they are stored, and each setter then has UpdateHandle turn the
 * current state into handle anchors. Without a handle, the state is simply kept until one is
 * given.
 */
#include "engine/ui/Bar.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// 0..1; not a number gives 0 (it would survive a plain clamp).
float Share(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }
} // namespace

void Bar::SetSize(float size) {
    size_ = Share(size);
    UpdateHandle();
}

void Bar::SetValue(float value) {
    value_ = Share(value);
    UpdateHandle();
}

void Bar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateHandle();
}

Transform* Bar::handleRect() const {
    GameObject* o = handle_.get();
    return o ? o->transform() : nullptr;
}

void Bar::SetHandleRect(Transform* handle) {
    handle_ = handle ? handle->gameObject() : nullptr;
    if (!handle) return;
    handle->SetOffsets({0.f, 0.f}, {0.f, 0.f});
    UpdateHandle();
}

void Bar::UpdateHandle() {
    Transform* handle = handleRect();
    if (!handle) return;
    // With size 0.2 and value 0.25, start is 0.25 * 0.8 = 0.2, so the handle covers 0.2 to 0.4; a
    // reversed direction mirrors that to 0.6 to 0.8.
    const float start = value_ * (1.f - size_);
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float lo = reversed ? 1.f - start - size_ : start;
    const float hi = reversed ? 1.f - start : start + size_;
    if (horizontal()) {
        handle->SetAnchors({lo, 0.f}, {hi, 1.f});
    } else {
        handle->SetAnchors({0.f, lo}, {1.f, hi});
    }
}

} // namespace engine
