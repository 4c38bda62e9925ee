#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture widget: a sprite (or a plain coloured shape when there is none) stretched over the
// transform's rectangle, tinted by the colour. A filled image shows only a share of itself.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    // The soft shadow under a panel or button.
    struct Shadow {
        bool enabled = false;
        Vec2 offset{0.f, -8.f};
        float softness = 16.f;
        Color color{0.f, 0.f, 0.f, 0.25f};
    };
    // The part of the rectangle the sprite covers, in local units.
    struct LocalRect {
        Vec2 min{};
        Vec2 size{};
    };

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Keep the sprite's proportions inside the rectangle (centred) instead of stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Rounded corners and an outline, in canvas units; 0 is none.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius < 0.f ? 0.f : radius; }
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }
    void SetOutline(float width, Color color);
    const Shadow& shadow() const { return shadow_; }
    void SetShadow(const Shadow& shadow) { shadow_ = shadow; }

    // The sprite's size in pixels (zero without one); SetNativeSize gives the rectangle that size.
    Vec2 NativeSize() const;
    void SetNativeSize();
    // Where the sprite is drawn inside the rectangle (all of it unless the aspect is kept).
    LocalRect DrawRect() const;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.f;
    float outlineWidth_ = 0.f;
    Color outlineColor_ = Color::Black();
    Shadow shadow_;
};

} // namespace engine
