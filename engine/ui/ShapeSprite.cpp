/*
 * Paints a disc with an optional ring along its inner edge into a square RGBA bitmap, pixel by
 * pixel, and wraps the bitmap in a sprite. Each pixel's distance from the centre gives its
 * coverage, and Over blends fill and ring by it.
 */
#include "engine/ui/ShapeSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// Straight-alpha "over": `top` with coverage `cover` laid on `under`.
Color Over(Color under, Color top, float cover) {
    const float ta = top.a * cover;
    // Colours are not premultiplied, so the mix is divided by the resulting alpha; the check below
    // keeps that from being a division by zero.
    const float a = ta + under.a * (1.f - ta);
    if (a <= 0.f) return Color::Clear();
    auto mix = [&](float u, float t) { return (t * ta + u * under.a * (1.f - ta)) / a; };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), a};
}

} // namespace

std::shared_ptr<Sprite> ShapeSprite::Badge(std::string name, int diameter, Color fill, Color ringColor,
                                           float ringWidth) {
    // Keeps the bitmap from being empty and limits it to 2048 x 2048 x 4 bytes, 16 MiB.
    const int size = std::clamp(diameter, 1, 2048);
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = size;
    bitmap->height = size;
    // Zeros are transparent, so the pixels skipped outside the disc need no write.
    bitmap->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    const float radius = static_cast<float>(size) / 2.f;
    const float ring = std::clamp(ringWidth, 0.f, radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre, which keeps the disc symmetric: at size 4, the
            // columns lie at -1.5, -0.5, 0.5 and 1.5.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float outer = EdgeCoverage(r - radius);
            if (outer <= 0.f) continue;
            Color c = Over(Color::Clear(), fill, outer);
            if (ring > 0.f) {
                // The ring is the band between the outer edge and a circle `ring` pixels further in.
                const float band = outer * (1.f - EdgeCoverage(r - (radius - ring)));
                c = Over(c, ringColor, band);
            }
            uint8_t* px = &bitmap->rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            px[3] = ToByte(c.a);
        }
    }
    return Sprite::FromBitmap(std::move(name), std::move(bitmap));
}

} // namespace engine
