/*
 * Computes white rounded shapes pixel by pixel from a signed distance and keeps them as textures
 * in a map. Fill, Ring and Shadow all go through Get, which on a miss has Make compute the pixels,
 * uploads them and stores the entry. Get stamps the entry with the current frame, and NewFrame
 * drops entries by the age of that stamp. A returned TextureRef points into its map entry, so it
 * must not outlive a NewFrame that erases the entry.
 */
#include "engine/backend/sdl/ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/TextureUpload.h"

namespace engine::sdl {
namespace {
// Nearly equal sizes share a key: 6.0 and 6.1 both give 24, and whichever is asked for first
// decides the pixels.
int Quarter(float v) { return static_cast<int>(std::lround(v * 4.f)); }

uint32_t White(float alpha) {
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    return (a << 24) | 0x00FFFFFFu;
}
} // namespace

// The inner box, shrunk by r, has the arc centres as its corners. With hx = hy = 10 and radius 4,
// the point (10, 0) gives qx = 4 and qy = -6, so the result is 4 + 0 - 4 = 0, right on the edge.
float ShapeCache::RoundedRectDistance(float x, float y, float hx, float hy, float radius) {
    const float r = std::min(radius, std::min(hx, hy));
    const float qx = std::fabs(x) - (hx - r);
    const float qy = std::fabs(y) - (hy - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

int ShapeCache::Margin(float softness) { return static_cast<int>(std::ceil(std::max(softness, 0.f))) + 1; }

TextureRef ShapeCache::Fill(int width, int height, float radius) { return Get(Kind::Fill, width, height, radius, 0.f); }

TextureRef ShapeCache::Ring(int width, int height, float radius, float lineWidth) {
    return Get(Kind::Ring, width, height, radius, lineWidth);
}

TextureRef ShapeCache::Shadow(int width, int height, float radius, float softness) {
    return Get(Kind::Shadow, width, height, radius, softness);
}

TextureRef ShapeCache::Get(Kind kind, int width, int height, float radius, float extra) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
    const Key key{kind, width, height, Quarter(radius), Quarter(extra)};
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        Entry entry;
        entry.pixels = Make(kind, width, height, radius, extra);
        entry.texture = MakeTexture(renderer_, entry.pixels);
        if (!entry.texture) return {};
        if (keepPixels_) entry.opaqueRows = TextureVariant::OpaqueRows(entry.pixels);
        // The size stays without the pixels, because the TextureRef below takes its width and
        // height from here.
        if (!keepPixels_) entry.pixels = {entry.pixels.width, entry.pixels.height, {}};
        it = shapes_.emplace(key, std::move(entry)).first;
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    return {e.texture.get(), e.pixels.width, e.pixels.height, false, e.opaqueRows, &e.pixels, &e.variant};
}

ArgbPixels ShapeCache::Make(Kind kind, int width, int height, float radius, float extra) const {
    const int margin = kind == Kind::Shadow ? Margin(extra) : 0;
    ArgbPixels px;
    px.width = width + 2 * margin;
    px.height = height + 2 * margin;
    px.pixels.assign(static_cast<size_t>(px.width) * static_cast<size_t>(px.height), 0u);
    const float hx = width / 2.f, hy = height / 2.f;
    const float cx = px.width / 2.f, cy = px.height / 2.f;
    for (int y = 0; y < px.height; ++y) {
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < px.width; ++x) {
            const float pxc = static_cast<float>(x) + 0.5f - cx;
            const float d = RoundedRectDistance(pxc, py, hx, hy, radius);
            float alpha = 0.f;
            switch (kind) {
            case Kind::Fill:
                alpha = Coverage(d);
                break;
            case Kind::Ring:
                // Inside the outer edge and outside the inner one.
                alpha = std::min(Coverage(d), 1.f - Coverage(d + extra));
                break;
            case Kind::Shadow: {
                // The minimum of 1 avoids dividing by zero. The fade is centred on the edge: with
                // softness 8, alpha is 1 at d = -4, 0.5 at d = 0 and 0 at d = 4.
                const float s = std::max(extra, 1.f);
                const float t = std::clamp(0.5f - d / s, 0.f, 1.f);
                alpha = t * t * (3.f - 2.f * t);
                break;
            }
            }
            px.pixels[static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)] = White(alpha);
        }
    }
    return px;
}

void ShapeCache::NewFrame(uint64_t frame, uint64_t maxAge) {
    frame_ = frame;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        // The subtraction is unsigned, so frame numbers must not go backwards: a smaller one would
        // wrap to a huge age.
        if (frame - it->second.lastUsed > maxAge) {
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
