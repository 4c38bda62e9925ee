/*
 * Turns sprites into textures, with one entry per sprite address and whole-pixel corner radius.
 * Get converts and uploads the bitmap when the entry is new, belongs to another sprite or has an
 * outdated revision; otherwise it only stamps the entry with the current frame. NewFrame erases
 * entries whose sprite is gone or whose stamp is too old. The returned TextureRef points into the
 * entry and is valid only as long as the entry is.
 */
#include "engine/backend/sdl/SpriteTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/ShapeCache.h"
#include "engine/backend/sdl/TextureUpload.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
void RoundCorners(ArgbPixels& px, float radius) {
    const float hx = px.width / 2.f, hy = px.height / 2.f;
    const float r = std::min(radius, std::min(hx, hy));
    // Only the four corner blocks need work, since pixel centres along the straight edges lie half
    // a pixel inside and have full coverage. With radius 8 the band is 9 pixels.
    const int band = static_cast<int>(std::ceil(r)) + 1;
    for (int y = 0; y < px.height; ++y) {
        const bool edgeRow = y < band || y >= px.height - band;
        if (!edgeRow) continue;
        for (int x = 0; x < px.width; ++x) {
            if (x >= band && x < px.width - band) continue;
            const float d = ShapeCache::RoundedRectDistance(x + 0.5f - hx, y + 0.5f - hy, hx, hy, r);
            const float cover = ShapeCache::Coverage(d);
            if (cover >= 1.f) continue;
            uint32_t& p = px.pixels[static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)];
            const auto a = static_cast<uint32_t>(std::lround(static_cast<float>(p >> 24) * cover));
            p = (a << 24) | (p & 0x00FFFFFFu);
        }
    }
}
} // namespace

TextureRef SpriteTextures::Get(const std::shared_ptr<Sprite>& sprite, float radius) {
    if (!sprite) return {};
    const auto& bitmap = sprite->bitmap();
    if (!bitmap || !bitmap->IsValid()) {
        if (reported_.insert(sprite->name()).second)
            Log::Error("Sprite '" + sprite->name() + "' has no pixels; its image draws nothing");
        return {};
    }
    // The corners are cut with this rounded radius too, so the key matches the pixels: 7.6 becomes
    // 8, and 0.3 becomes 0, the uncut texture.
    const int radiusKey = radius > 0.f ? static_cast<int>(std::lround(radius)) : 0;
    const Key key{sprite.get(), radiusKey};
    Entry& entry = entries_[key];
    // The key holds a bare address, which a new sprite may reuse after the old one is freed. The
    // weak pointer tells the two apart even when their revisions agree.
    const bool stale = entry.sprite.expired() || entry.sprite.lock() != sprite;
    if (stale || !entry.texture || entry.revision != sprite->revision()) {
        ArgbPixels px = ToArgb(*bitmap);
        if (radiusKey > 0) RoundCorners(px, static_cast<float>(radiusKey));
        if (stale) entry.texture.reset();
        if (!UpdateTexture(renderer_, entry.texture, px)) {
            // Without the entry the next call tries again. The reference `entry` dangles from here
            // on.
            entries_.erase(key);
            return {};
        }
        ++uploads_;
        entry.sprite = sprite;
        entry.revision = sprite->revision();
        // Opacity is read before px is moved away below, and after the corners were cut.
        entry.opaque = TextureVariant::IsOpaque(px);
        entry.opaqueRows = keepPixels_ ? TextureVariant::OpaqueRows(px) : std::pair<int, int>{0, 0};
        // The old copy shows the old pixels.
        entry.variant = TextureVariant();
        entry.pixels = keepPixels_ ? std::move(px) : ArgbPixels{px.width, px.height, {}};
    }
    entry.lastUsed = frame_;
    return {entry.texture.get(), entry.pixels.width, entry.pixels.height, entry.opaque, entry.opaqueRows, &entry.pixels,
            &entry.variant};
}

void SpriteTextures::NewFrame(uint64_t frame, uint64_t maxAge) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired() || frame - it->second.lastUsed > maxAge) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
