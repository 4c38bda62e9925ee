/*
 * Paints rounded tiles, gradients and flat icons into bitmaps in code and hands them out as shared
 * sprites. Each painter builds a colour function over pixel centres, and Paint runs it for each
 * pixel unless a living sprite already has the same name and size. Shapes are signed distances,
 * negative inside, which EdgeCoverage turns into soft edges; tiles then blend fill and outline in
 * TileColour, while icons join several distances in an IconShape. The coin icon leaves this path
 * and comes straight from ShapeSprite::Badge.
 */
#include "game/shell/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/platform/Bitmap.h"
#include "engine/ui/ShapeSprite.h"
#include "engine/ui/Sprite.h"

namespace shapes {
namespace {

using engine::Color;
using engine::Vec2;

// Sprites painted while a scene holds them, by name and size.
std::map<std::string, std::weak_ptr<engine::Sprite>>& Painted() {
    // Holds weak pointers only, so the map never keeps a picture alive; an expired entry stays
    // until its key is painted again. Nothing locks the map, so painting has to stay on one
    // thread.
    static std::map<std::string, std::weak_ptr<engine::Sprite>> painted;
    return painted;
}

// Paints a bitmap from a per-pixel colour function (x, y measured from the top-left, pixel centres).
std::shared_ptr<engine::Sprite> Paint(const std::string& name, int width, int height,
                                      const std::function<Color(float x, float y)>& shade) {
    // The key holds neither colours, radius nor dash: a caller that wants another look at the same
    // size must pass another name, or it gets the picture that is still alive.
    const std::string key = name + "@" + std::to_string(width) + "x" + std::to_string(height);
    auto& painted = Painted();
    // A first request creates an empty entry here, whose lock gives null just as an expired one
    // does, so both go on to paint.
    if (auto known = painted[key].lock()) return known;
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = std::max(width, 1);
    bitmap->height = std::max(height, 1);
    // Four bytes per pixel in rows from the top; the factors are widened before multiplying so
    // that a large size does not overflow int.
    bitmap->rgba.resize(static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * 4);
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            const Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            uint8_t* px = &bitmap->rgba[(static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)) * 4];
            px[0] = Byte(c.r);
            px[1] = Byte(c.g);
            px[2] = Byte(c.b);
            px[3] = Byte(c.a);
        }
    }
    auto sprite = engine::Sprite::FromBitmap(name, std::move(bitmap));
    // The caller's pointer keeps the sprite alive; once the last owner lets go, the next request
    // paints again.
    painted[key] = sprite;
    return sprite;
}

// Signed distance from a rounded rectangle centred at the origin (negative inside).
float RoundedBoxDistance(Vec2 p, Vec2 half, float radius) {
    // Shrinks the box by the radius, measures from that inner box, then takes the radius off
    // again. With half {50, 20} and radius 10, the point {50, 0} gives qx 10 and qy -10, so 10 + 0
    // - 10 = 0, on the edge; the centre gives 0 - 10 - 10 = -20.
    const float qx = std::fabs(p.x) - (half.x - radius);
    const float qy = std::fabs(p.y) - (half.y - radius);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Fill with an outline band laid over it, alpha-composited.
Color TileColour(float distance, Color fill, Color outline, float outlineWidth, float outlineShare) {
    // The ring is the coverage of the whole shape less that of the shape shrunk by outlineWidth,
    // so the outline grows inwards and never widens the tile. outlineShare fades it, which is how
    // the dashes get their gaps.
    const float inside = engine::ShapeSprite::EdgeCoverage(distance);
    if (inside <= 0.f) return Color::Clear();
    float ring = 0.f;
    if (outlineWidth > 0.f) ring = (inside - engine::ShapeSprite::EdgeCoverage(distance + outlineWidth)) * outlineShare;
    const float ringShare = inside > 0.f ? engine::Clamp01(ring / inside) : 0.f;
    const float a = engine::Lerp(fill.a, outline.a, ringShare);
    // Colours are weighted by their alpha and divided by the mixed alpha, so a clear colour does
    // not tint its neighbour: an opaque fill half covered by a clear outline keeps its own red,
    // green and blue at alpha 0.5.
    const auto mix = [&](float f, float o) {
        const float weighted = engine::Lerp(f * fill.a, o * outline.a, ringShare);
        return a > 0.f ? weighted / a : 0.f;
    };
    return {mix(fill.r, outline.r), mix(fill.g, outline.g), mix(fill.b, outline.b), a * inside};
}

// Projects p onto the line and clamps to the ends, which gives strokes round caps. A segment of no
// length counts as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = ba.x * ba.x + ba.y * ba.y;
    const float h = len2 > 0.f ? engine::Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0.f;
    return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h);
}

// Signed distance from a triangle, as the largest of its edges' half-plane distances (exact on the
// edges, which is all the anti-aliasing needs).
float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The sign of the cross product tells the winding, so the corners may come in either order and
    // the inside is still negative.
    const float orientation = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.f ? 1.f : -1.f;
    float d = -1e9f;
    const Vec2 pts[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const Vec2 u = pts[i], v = pts[(i + 1) % 3];
        const float ex = v.x - u.x, ey = v.y - u.y;
        const float len = std::hypot(ex, ey);
        // Two equal corners make an edge with no direction; skipping it avoids a division by zero.
        if (len <= 0.f) continue;
        // Outward normal for a counter-clockwise triangle in y-down pixel space.
        d = std::max(d, orientation * (ex * (p.y - u.y) - ey * (p.x - u.x)) / len * -1.f);
    }
    return d;
}

// A flat icon in unit coordinates (0..1, y down), as the union of a few strokes and shapes.
struct IconShape {
    // Each part maps a point to its signed distance. The lambdas capture their numbers by value,
    // so a shape can be returned or copied freely.
    std::vector<std::function<float(Vec2)>> parts;
    void Stroke(Vec2 a, Vec2 b, float width) {
        parts.push_back([=](Vec2 p) { return SegmentDistance(p, a, b) - width / 2.f; });
    }
    void Disc(Vec2 c, float r) {
        parts.push_back([=](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y) - r; });
    }
    void Triangle(Vec2 a, Vec2 b, Vec2 c) {
        parts.push_back([=](Vec2 p) { return TriangleDistance(p, a, b, c); });
    }
    void Box(Vec2 centre, Vec2 half, float radius) {
        parts.push_back([=](Vec2 p) { return RoundedBoxDistance(p - centre, half, radius); });
    }
    float Distance(Vec2 p) const {
        // The smallest distance wins, which makes the union. With no parts the result stays huge,
        // so the picture is wholly clear.
        float d = 1e9f;
        for (const auto& part : parts) d = std::min(d, part(p));
        return d;
    }
};

// Adding a value to Icon needs a case here as well as in IconName and IconResource; IconName also
// keeps the cached pictures of different icons apart.
IconShape ShapeOf(Icon icon) {
    IconShape s;
    switch (icon) {
    case Icon::Back:
        s.Stroke({0.62f, 0.2f}, {0.32f, 0.5f}, 0.12f);
        s.Stroke({0.32f, 0.5f}, {0.62f, 0.8f}, 0.12f);
        break;
    case Icon::Delete: {
        const Vec2 pts[5] = {{0.08f, 0.5f}, {0.32f, 0.22f}, {0.92f, 0.22f}, {0.92f, 0.78f}, {0.32f, 0.78f}};
        // The modulo joins the last corner to the first, closing the outline around the cross.
        for (int i = 0; i < 5; ++i) s.Stroke(pts[i], pts[(i + 1) % 5], 0.08f);
        s.Stroke({0.5f, 0.38f}, {0.74f, 0.62f}, 0.08f);
        s.Stroke({0.74f, 0.38f}, {0.5f, 0.62f}, 0.08f);
        break;
    }
    case Icon::Hint:
        s.Disc({0.5f, 0.4f}, 0.25f);
        s.Box({0.5f, 0.66f}, {0.11f, 0.06f}, 0.02f);
        s.Stroke({0.4f, 0.78f}, {0.6f, 0.78f}, 0.07f);
        s.Stroke({0.44f, 0.89f}, {0.56f, 0.89f}, 0.06f);
        break;
    case Icon::Skip:
        s.Triangle({0.12f, 0.24f}, {0.12f, 0.76f}, {0.46f, 0.5f});
        s.Triangle({0.46f, 0.24f}, {0.46f, 0.76f}, {0.8f, 0.5f});
        s.Stroke({0.86f, 0.26f}, {0.86f, 0.74f}, 0.08f);
        break;
    case Icon::Video:
        s.Box({0.38f, 0.5f}, {0.28f, 0.22f}, 0.06f);
        s.Triangle({0.68f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f});
        break;
    case Icon::Coin:
        // Empty because IconSprite paints the coin before it asks for a shape.
        break;
    }
    return s;
}

const char* IconName(Icon icon) {
    switch (icon) {
    case Icon::Back: return "IconBack";
    case Icon::Delete: return "IconDelete";
    case Icon::Hint: return "IconHint";
    case Icon::Skip: return "IconSkip";
    case Icon::Video: return "IconVideo";
    case Icon::Coin: return "IconCoin";
    }
    return "Icon";
}

} // namespace

// Clamping first keeps values outside 0..1 from wrapping in the cast: 1.2 gives 255, -0.1 gives 0,
// and 0.5 rounds from 127.5 to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(engine::Clamp01(v) * 255.f)); }

const char* IconResource(Icon icon) {
    switch (icon) {
    case Icon::Back: return "back";
    case Icon::Delete: return "delete";
    case Icon::Hint: return "hint";
    case Icon::Skip: return "skip";
    case Icon::Video: return "video";
    case Icon::Coin: return "coin";
    }
    return "";
}

std::shared_ptr<engine::Sprite> RoundedTile(const std::string& name, Vec2 size, float radius, Color fill, Color outline,
                                            float outlineWidth) {
    const Vec2 half = size * 0.5f;
    // The bitmap takes whole pixels, so pass whole sizes to have the shape's edge meet the
    // bitmap's edge.
    return Paint(name, static_cast<int>(size.x), static_cast<int>(size.y), [=](float x, float y) {
        const float d = RoundedBoxDistance({x - half.x, y - half.y}, half, radius);
        return TileColour(d, fill, outline, outlineWidth, 1.f);
    });
}

std::shared_ptr<engine::Sprite> DashedTile(const std::string& name, Vec2 size, float radius, Color fill, Color outline,
                                           float outlineWidth, float dash) {
    const Vec2 half = size * 0.5f;
    return Paint(name, static_cast<int>(size.x), static_cast<int>(size.y), [=](float x, float y) {
        const Vec2 p{x - half.x, y - half.y};
        const float d = RoundedBoxDistance(p, half, radius);
        // Along the top and bottom edges the dashes follow x, along the sides y.
        const bool horizontalEdge = std::fabs(p.y) - half.y > std::fabs(p.x) - half.x;
        const float along = horizontalEdge ? p.x + half.x : p.y + half.y;
        // Dash and gap are each `dash` long and the pattern starts in the middle of a dash. With
        // dash 10, along 0 gives phase 5 (on), along 5 gives phase 10 (half on) and along 10 gives
        // phase 15 (off). `dash` must be above zero.
        const float phase = std::fmod(along + dash / 2.f, 2.f * dash);
        // The half added here softens each dash end over one pixel.
        const float on = engine::Clamp01(std::min(phase, dash - phase) + 0.5f);
        return TileColour(d, fill, outline, outlineWidth, on);
    });
}

std::shared_ptr<engine::Sprite> VerticalGradient(const std::string& name, Color top, Color bottom) {
    // The colour changes only with y, so four columns are enough. The size is fixed, which leaves
    // the name alone to tell two gradients apart; the alpha of both colours is ignored.
    constexpr int kHeight = 256;
    return Paint(name, 4, kHeight, [=](float, float y) {
        const float t = y / static_cast<float>(kHeight);
        return Color{engine::Lerp(top.r, bottom.r, t), engine::Lerp(top.g, bottom.g, t),
                     engine::Lerp(top.b, bottom.b, t), 1.f};
    });
}

std::shared_ptr<engine::Sprite> IconSprite(Icon icon, int pixels) {
    const int side = std::max(pixels, 8);
    if (icon == Icon::Coin)
        return engine::ShapeSprite::Badge(IconName(icon), side, Color::Hex(0xF5B700), Color::Hex(0xC98A00),
                                          static_cast<float>(side) * 0.12f);
    const IconShape shape = ShapeOf(icon);
    const float n = static_cast<float>(side);
    return Paint(IconName(icon), side, side, [&](float x, float y) {
        // Distances are measured in unit coordinates and scaled back to pixels for the edge
        // coverage: at 72 pixels a stroke 0.12 wide is 8.64 pixels wide.
        const float d = shape.Distance({x / n, y / n}) * n;
        return Color{1.f, 1.f, 1.f, engine::ShapeSprite::EdgeCoverage(d)};
    });
}

} // namespace shapes
