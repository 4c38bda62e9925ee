/*
 * Keeps an image's fill and outline values in range and fits its sprite's proportions into the
 * transform's rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would survive a plain clamp.
    fillAmount_ = amount > 0.f ? (amount < 1.f ? amount : 1.f) : 0.f;
}

void Image::SetOutline(float width, Color color) {
    outlineWidth_ = width < 0.f ? 0.f : width;
    outlineColor_ = color;
}

Vec2 Image::NativeSize() const { return sprite_ ? sprite_->pixelSize() : Vec2{}; }

void Image::SetNativeSize() {
    const Vec2 size = NativeSize();
    // Without a transform, or with a sprite size of zero, the rectangle keeps its current size.
    if (Transform* t = transform(); t && size.x > 0.f && size.y > 0.f) t->SetSize(size);
}

// When the aspect is kept, the side that would overflow is shortened and centred: a 200x100 sprite
// in a 100x100 rectangle gets height 50 and moves up by 25.
Image::LocalRect Image::DrawRect() const {
    const Transform* t = transform();
    if (!t) return {};
    LocalRect rect{t->RectMin(), t->size()};
    const Vec2 native = NativeSize();
    if (!preserveAspect_ || native.x <= 0.f || native.y <= 0.f || rect.size.x <= 0.f || rect.size.y <= 0.f)
        return rect;
    const float spriteAspect = native.x / native.y;
    const float rectAspect = rect.size.x / rect.size.y;
    if (spriteAspect > rectAspect) {
        const float h = rect.size.x / spriteAspect;
        rect.min.y += (rect.size.y - h) / 2.f;
        rect.size.y = h;
    } else {
        const float w = rect.size.y * spriteAspect;
        rect.min.x += (rect.size.x - w) / 2.f;
        rect.size.x = w;
    }
    return rect;
}

} // namespace engine
