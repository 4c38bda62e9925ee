/*
 * Walks the object tree once per frame and draws its images and texts through SDL. Draw sets the
 * output size, scale and clip that the other methods read, then DrawObject hands world matrices
 * down to DrawImage and DrawText. Those fetch a texture from the sprite, shape or text cache and
 * pass a quad in local units to DrawQuad, which picks the simplest SDL call for its shape; radial
 * fills go to SDL as triangles directly. Local y runs up and pixel y runs down, which explains the
 * sign changes throughout.
 */
#include "engine/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine::sdl {
namespace {

// Clamped first, so colours outside 0..1 cannot wrap around: 1.2 gives 255, 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

int Pixels(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

TextCache::Align HorizontalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        return TextCache::Align::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return TextCache::Align::Right;
    default:
        return TextCache::Align::Center;
    }
}

// 0 bottom, 1 middle, 2 top.
int VerticalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        return 2;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return 0;
    default:
        return 1;
    }
}

// The point where a ray from the centre of a half-extent box at `angle` leaves it.
Vec2 BoxEdge(float angle, Vec2 half) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Distances along the ray to the vertical and the horizontal sides; the nearer one is where it
    // leaves. For half extents 50 by 20 at 45 degrees they are 70.7 and 28.3, so the point is (20,
    // 20). A ray parallel to a side gets a huge distance instead of a division by zero.
    const float tx = std::fabs(c) > 1e-6f ? half.x / std::fabs(c) : 1e30f;
    const float ty = std::fabs(s) > 1e-6f ? half.y / std::fabs(s) : 1e30f;
    const float t = std::min(tx, ty);
    return {c * t, s * t};
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : SceneRenderer(renderer, std::make_unique<FontSet>()) {}

namespace {
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query counts as not software.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
} // namespace

// Members are initialised in the order the class declares them, so software_ and fonts_ must be
// declared before the caches that take them here.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts)
    : renderer_(renderer),
      software_(IsSoftware(renderer)),
      fonts_(std::move(fonts)),
      sprites_(renderer, software_),
      shapes_(renderer, software_),
      texts_(renderer, *fonts_, software_) {}

// Picks the texture for a tint and sets its colour, alpha and blend state, which SDL keeps on the
// texture itself. Textures are shared between draws, so both branches set all three; otherwise the
// previous user's tint would leak into this one.
TextureVariant::Choice SceneRenderer::Prepare(const TextureRef& ref, Color color, int width, int height) {
    const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    // Default: the texture as it is, tinted by SDL. Only the software renderer asks for a variant,
    // and only when the cache supplied the pixels to make one from.
    TextureVariant::Choice choice{ref.texture, true, false};
    if (software_ && ref.variant && ref.pixels)
        choice = ref.variant->Choose(renderer_, ref.texture, ref.opaque, ref.opaqueRows, *ref.pixels,
                                     {TextureVariant::Pack(r, g, b, a), width, height});
    if (choice.modulate) {
        ++stats_.modulated;
        SDL_SetTextureColorMod(choice.texture, r, g, b);
        SDL_SetTextureAlphaMod(choice.texture, a);
        // Blending is dropped only when both the texture and the tint are opaque. Alpha is judged
        // after rounding: 0.999 gives 255 and counts as opaque, 0.99 gives 252 and blends.
        const bool opaque = ref.opaque && a == 255;
        SDL_SetTextureBlendMode(choice.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetTextureColorMod(choice.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(choice.texture, 255);
        SDL_SetTextureBlendMode(choice.texture, choice.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    // The opaque row range serves CopyNative's split of a blended variant; a modulated or wholly
    // opaque texture must not be split.
    if (choice.modulate || choice.opaque) choice.opaqueFrom = choice.opaqueTo = 0;
    return choice;
}

// Copies a texture pixel for pixel, leaving out what is covered by `hole`, or copying a long
// opaque run of rows without blending. The strips have equal source and target sizes, so the
// texture must measure dst.w by dst.h.
void SceneRenderer::CopyNative(const TextureVariant::Choice& choice, const SDL_Rect& dst, const SDL_Rect* hole) {
    SDL_Texture* t = choice.texture;
    auto copy = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect src{x, y, w, h};
        const SDL_Rect to{dst.x + x, dst.y + y, w, h};
        SDL_RenderCopy(renderer_, t, &src, &to);
    };
    if (hole && hole->w > 0 && hole->h > 0) {
        // Relative to dst, clamped inside it.
        const int hx0 = std::clamp(hole->x - dst.x, 0, dst.w), hx1 = std::clamp(hole->x + hole->w - dst.x, 0, dst.w);
        const int hy0 = std::clamp(hole->y - dst.y, 0, dst.h), hy1 = std::clamp(hole->y + hole->h - dst.y, 0, dst.h);
        // Two full-width bands above and below the hole, then the pieces left and right of it. For
        // a 100 by 80 target at (10, 10) and a 40 by 50 hole at (30, 20) these are 100x10, 100x20,
        // 20x50 and 40x50. Empty strips are dropped by `copy`, and a hole outside the target
        // clamps to nothing, so the whole picture is still drawn.
        copy(0, 0, dst.w, hy0);
        copy(0, hy1, dst.w, dst.h - hy1);
        copy(0, hy0, hx0, hy1 - hy0);
        copy(hx1, hy0, dst.w - hx1, hy1 - hy0);
        return;
    }
    // `to` is clamped from `from` upwards, so a reversed range becomes empty and takes the single
    // copy below.
    const int from = std::clamp(choice.opaqueFrom, 0, dst.h), to = std::clamp(choice.opaqueTo, from, dst.h);
    // A short opaque run is not worth three copies.
    if (to - from < 32) {
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        return;
    }
    copy(0, 0, dst.w, from);
    copy(0, to, dst.w, dst.h - to);
    // Rows 10 to 90 of 100 go out as two blended strips of 10 and one plain copy of 80. Blending
    // is restored afterwards because a run only gets here on a texture that Prepare set to blend.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    copy(0, from, dst.w, to - from);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

SceneRenderer::Stats SceneRenderer::stats() const {
    Stats s = stats_;
    // Draw clears its own counters each frame; these two are read from the caches at the time of
    // the call.
    s.spriteUploads = sprites_.uploads();
    s.cachedTextures = sprites_.size() + shapes_.size() + texts_.size();
    return s;
}

Vec2 SceneRenderer::ToPixel(Vec2 world) const {
    // World (0, 0) is the centre of the output. At 1080 by 1920 and scale 1, (100, 200) lands on
    // pixel (640, 760).
    return {output_.x / 2.f + world.x * scale_, output_.y / 2.f - world.y * scale_};
}

void SceneRenderer::Draw(const Engine& engine) {
    ++frame_;
    sprites_.NewFrame(frame_, kCacheAge);
    shapes_.NewFrame(frame_, kCacheAge);
    texts_.NewFrame(frame_, kCacheAge);
    stats_ = {};

    int w = 0, h = 0;
    // Read each frame, so a resized window gets its new scale and viewport at once.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    output_ = {static_cast<float>(w), static_cast<float>(h)};
    scale_ = Camera::CanvasScale(output_);
    const Camera::Viewport v = Camera::CanvasViewport(output_);

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(kBarColor.r), Byte(kBarColor.g), Byte(kBarColor.b), 255);
    // Fills the whole output with the bar colour; the clip set next keeps the scene inside the
    // canvas viewport, so the bars stay visible around it.
    SDL_RenderClear(renderer_);
    clip_ = {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
             static_cast<int>(std::lround(v.width)), static_cast<int>(std::lround(v.height))};
    // clip_ mirrors SDL's clip from here on: DrawQuad culls against it and nested masks intersect
    // with it, so the two must change together.
    SDL_RenderSetClipRect(renderer_, &clip_);
    // Blending is the standing mode for untextured drawing; code that turns it off must turn it on
    // again.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const auto roots = engine.roots();
    for (const auto& root : roots) DrawObject(*root, Affine2{});
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Draws the object's own components before its children, so children lie on top and later siblings
// cover earlier ones. An inactive or dying object takes its whole subtree with it.
void SceneRenderer::DrawObject(const GameObject& object, const Affine2& parentToWorld) {
    if (!object.activeSelf() || object.IsDestroyPending()) return;
    // The local matrix applies first, then the parent's.
    const Affine2 toWorld = parentToWorld * object.transform()->LocalMatrix();
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending() || !c->enabled()) continue;
        if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            DrawText(*text, toWorld);
        } else if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            DrawImage(*image, toWorld);
        }
    }
    // The mask limits children only; the object's own image was drawn above with the outer clip.
    if (!RectMask::ClipsChildren(object)) {
        for (const auto& child : object.children()) DrawObject(*child, toWorld);
        return;
    }
    // Nested masks can only narrow the clip: an outer span of 0 to 100 and a mask of 60 to 140
    // leave 60 to 100. The early return below happens before anything is changed, so it has
    // nothing to restore.
    const SDL_Rect outer = clip_;
    SDL_Rect inner{};
    const SDL_Rect mask = PixelBounds(*object.transform(), toWorld);
    // Clipped away whole: nothing below can show.
    if (!SDL_IntersectRect(&outer, &mask, &inner)) return;
    clip_ = inner;
    SDL_RenderSetClipRect(renderer_, &clip_);
    for (const auto& child : object.children()) DrawObject(*child, toWorld);
    // Siblings drawn after this object need the outer clip back.
    clip_ = outer;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

// The upright pixel box around the transformed rectangle. SDL clips to upright rectangles only, so
// a 100 by 100 mask turned by 45 degrees clips to about 141 by 141.
SDL_Rect SceneRenderer::PixelBounds(const Transform& transform, const Affine2& toWorld) const {
    const Vec2 min = transform.RectMin();
    const Vec2 size = transform.size();
    float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
    for (const Vec2 corner : {min, Vec2{min.x + size.x, min.y}, Vec2{min.x, min.y + size.y}, min + size}) {
        const Vec2 p = ToPixel(toWorld.Apply(corner));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Whole pixels, so neighbouring clips share their edge.
    const auto x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
    // Both edges are rounded and the size taken from them, not rounded by itself: 10.4 to 20.6
    // gives 10 to 21, and a neighbour starting at 20.6 also starts at 21.
    const auto y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Tries the cases from simple to general: nothing visible, plain colour, upright texture, rotated
// texture, skewed texture. p0 is the rectangle's minimum corner, p1 lies along local x from it and
// p3 along local y.
void SceneRenderer::DrawQuad(const Quad& q, const Affine2& toWorld) {
    if (q.color.a <= 0.f || q.size.x == 0.f || q.size.y == 0.f) return;
    const Vec2 p0 = ToPixel(toWorld.Apply(q.min));
    const Vec2 p1 = ToPixel(toWorld.Apply({q.min.x + q.size.x, q.min.y}));
    const Vec2 p3 = ToPixel(toWorld.Apply({q.min.x, q.min.y + q.size.y}));
    // The edges in pixels. An upright, unmirrored quad has ex.x above zero and ey.y below zero,
    // since pixel y runs down; the flip tests below rest on these signs.
    const Vec2 ex = p1 - p0, ey = p3 - p0;
    const bool hasSource = q.source.w > 0.f && q.source.h > 0.f;
    // Off the canvas (pop-ups waiting below the screen) or clipped away (rows scrolled out of a
    // list): nothing to draw, no copies to make.
    const Vec2 p2 = p1 + ey;
    const float left = std::min({p0.x, p1.x, p2.x, p3.x}), right = std::max({p0.x, p1.x, p2.x, p3.x});
    const float top = std::min({p0.y, p1.y, p2.y, p3.y}), bottom = std::max({p0.y, p1.y, p2.y, p3.y});
    const auto clipX = static_cast<float>(clip_.x), clipY = static_cast<float>(clip_.y);
    // Touching counts as outside: with a clip from 0 to 1080, a quad starting at 1080 is skipped.
    if (right <= clipX || left >= clipX + static_cast<float>(clip_.w) || bottom <= clipY ||
        top >= clipY + static_cast<float>(clip_.h))
        return;

    if (!q.ref.texture) {
        SDL_SetRenderDrawColor(renderer_, Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a));
        // A tilt under a hundredth of a pixel counts as upright, so float error in the matrix does
        // not push a quad onto the slower paths.
        if (std::fabs(ex.y) < 0.01f && std::fabs(ey.x) < 0.01f) {
            const SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(ex.x), std::fabs(ey.y)};
            // An opaque fill needs no blending: in software that is a plain memory fill.
            const bool opaque = Byte(q.color.a) == 255;
            if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &r);
            // Back to the standing mode, which later translucent fills rely on.
            if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        const SDL_Color c{Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
        const SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {0, 0}}, {{p1.x, p1.y}, c, {0, 0}},
                                 {{p2.x, p2.y}, c, {0, 0}}, {{p3.x, p3.y}, c, {0, 0}}};
        // Two triangles sharing the diagonal from p0 to p2.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }

    // At least one texel each way: a 0.001 fill of a 200 pixel wide texture asks for 0.2 and gets
    // 1.
    const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                       std::max(1, static_cast<int>(std::lround(q.source.w))),
                       std::max(1, static_cast<int>(std::lround(q.source.h)))};
    // SDL reads a null source as the whole texture.
    const SDL_Rect* srcPtr = hasSource ? &src : nullptr;

    if (std::fabs(ex.y) < 0.01f && std::fabs(ey.x) < 0.01f) {
        // Axis-aligned: the common case, and the fastest one in the software renderer.
        int flip = SDL_FLIP_NONE;
        if (ex.x < 0.f) flip |= SDL_FLIP_HORIZONTAL;
        if (ey.y > 0.f) flip |= SDL_FLIP_VERTICAL;
        // Only a whole, unmirrored texture can be copied one to one; partial fills and flips go to
        // SDL_RenderCopyExF below.
        if (flip == SDL_FLIP_NONE && !hasSource) {
            // Whole pixels, so that a copy made at this size is blitted one to one.
            const int x0 = static_cast<int>(std::lround(p0.x)), x1 = static_cast<int>(std::lround(p1.x));
            // Upright and unflipped, so p3 is the top edge and p0 the bottom one.
            const int y0 = static_cast<int>(std::lround(p3.y)), y1 = static_cast<int>(std::lround(p0.y));
            // A sliver can round away: 10.6 to 11.4 becomes 11 to 11 and draws nothing.
            if (x1 <= x0 || y1 <= y0) return;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            const TextureVariant::Choice choice = Prepare(q.ref, q.color, dst.w, dst.h);
            // A modulated texture may have another size than dst, so SDL scales it whole. The hole
            // is skipped here, which changes only the work done, as the covered part gets painted
            // over later.
            if (choice.modulate) {
                SDL_RenderCopy(renderer_, choice.texture, nullptr, &dst);
                return;
            }
            SDL_Rect hole{};
            if (q.holeSize.x > 0.f && q.holeSize.y > 0.f) {
                // Whole pixels inside the covered rectangle.
                const Vec2 a = ToPixel(toWorld.Apply(q.holeMin));
                const Vec2 b = ToPixel(toWorld.Apply(q.holeMin + q.holeSize));
                // Rounded inwards, so no uncovered pixel at the rim loses its shadow: 10.3 to 50.8
                // becomes 11 to 50. A very small hole may get a width or height of zero or less,
                // which CopyNative takes as no hole.
                hole.x = static_cast<int>(std::ceil(std::min(a.x, b.x)));
                hole.y = static_cast<int>(std::ceil(std::min(a.y, b.y)));
                hole.w = static_cast<int>(std::floor(std::max(a.x, b.x))) - hole.x;
                hole.h = static_cast<int>(std::floor(std::max(a.y, b.y))) - hole.y;
            }
            CopyNative(choice, dst, &hole);
            return;
        }
        const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(ex.x), std::fabs(ey.y)};
        SDL_Texture* t = Prepare(q.ref, q.color, 0, 0).texture;
        SDL_RenderCopyExF(renderer_, t, srcPtr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }

    const float lenX = std::hypot(ex.x, ex.y), lenY = std::hypot(ey.x, ey.y);
    // The cosine of the angle between the edges; 0.01 allows about half a degree off a right
    // angle. An edge of zero length gives 0 and so never divides by zero.
    const float dot = lenX > 0.f && lenY > 0.f ? (ex.x * ey.x + ex.y * ey.y) / (lenX * lenY) : 0.f;
    if (std::fabs(dot) < 0.01f) {
        // Rotated: rotate about the quad's centre.
        const Vec2 centre = p0 + (ex + ey) * 0.5f;
        const SDL_FRect dst{centre.x - lenX / 2.f, centre.y - lenY / 2.f, lenX, lenY};
        // Taken from ex in pixel space, where y runs down, so it is clockwise as SDL expects: a
        // quarter turn counterclockwise points ex straight up and gives -90.
        const double angle = std::atan2(ex.y, ex.x) * 180.0 / std::numbers::pi;
        // Negative for an unmirrored quad: ex (1, 0) and ey (0, -1) give -1. Any single mirroring
        // turns it positive and can be drawn as a vertical flip, because the angle already follows
        // ex: mirrored in x, ex gives 180 degrees.
        const float cross = ex.x * ey.y - ex.y * ey.x;
        const auto flip = cross > 0.f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        SDL_RenderCopyExF(renderer_, Prepare(q.ref, q.color, 0, 0).texture, srcPtr, &dst, angle, nullptr, flip);
        return;
    }

    // Skewed by a rotated, unevenly scaled parent: two textured triangles.
    const auto tw = static_cast<float>(q.ref.width), th = static_cast<float>(q.ref.height);
    // Texels to the 0..1 range that geometry uses: a source from 50, 100 wide, in a 200 wide
    // texture runs from 0.25 to 0.75.
    const float u0 = hasSource ? q.source.x / tw : 0.f;
    const float u1 = hasSource ? (q.source.x + q.source.w) / tw : 1.f;
    const float v0 = hasSource ? q.source.y / th : 0.f;
    const float v1 = hasSource ? (q.source.y + q.source.h) / th : 1.f;
    const SDL_Color c{255, 255, 255, 255};
    // p0 and p1 are the lower corners and take v1, the bottom rows of the texture.
    const SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {u0, v1}}, {{p1.x, p1.y}, c, {u1, v1}},
                             {{p2.x, p2.y}, c, {u1, v0}}, {{p3.x, p3.y}, c, {u0, v0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, Prepare(q.ref, q.color, 0, 0).texture, v, 4, idx, 6);
}

// Draws the filled share as a fan of triangles around the rectangle's centre. The rim follows the
// rectangle's edge, not a circle, so a full fill covers all of it.
void SceneRenderer::DrawRadial(const Image& image, SDL_Texture* texture, Vec2 min, Vec2 size, Color color,
                               const Affine2& toWorld) {
    const float fill = image.fillAmount();
    if (fill <= 0.f || color.a <= 0.f) return;
    constexpr float kPi = std::numbers::pi_v<float>;
    // Origin 0 bottom, 1 right, 2 top, 3 left, as angles from the x axis.
    const float starts[4] = {-kPi / 2.f, 0.f, kPi / 2.f, kPi};
    // An origin out of range takes the nearest valid one: 7 acts as 3, the left side.
    const float start = starts[std::clamp(image.fillOrigin(), 0, 3)];
    // Local y runs up, so growing angles turn counterclockwise and a clockwise fill counts them
    // backwards.
    const float dir = image.fillClockwise() ? -1.f : 1.f;
    const float sweep = fill * 2.f * kPi;
    const Vec2 half{size.x / 2.f, size.y / 2.f};
    const Vec2 centre{min.x + half.x, min.y + half.y};

    // The fan's rim: the start, every corner inside the sweep, the end.
    std::vector<float> angles{0.f};
    for (int k = 0; k < 4; ++k) {
        // k runs through the upper right, upper left, lower left and lower right corners.
        const float corner = std::atan2((k < 2 ? 1.f : -1.f) * half.y, (k == 0 || k == 3 ? 1.f : -1.f) * half.x);
        // How far the fill must turn from the start to reach this corner, wrapped into one full
        // turn below. In a square filled clockwise from the top, the upper right corner is at 45
        // degrees.
        float rel = (corner - start) * dir;
        while (rel < 0.f) rel += 2.f * kPi;
        while (rel >= 2.f * kPi) rel -= 2.f * kPi;
        // Without its corner, the rim would cut straight across between two sides. A quarter of a
        // square, clockwise from the top, gets angles 0, 45 and 90 degrees: top middle, upper
        // right corner, right middle. The ends are excluded because they are in the list anyway.
        if (rel > 0.f && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    // The corners were found in a fixed order, not in the order of the sweep.
    std::sort(angles.begin(), angles.end());

    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    auto vertex = [&](Vec2 local) {
        const Vec2 p = ToPixel(toWorld.Apply(local));
        const float u = (local.x - min.x) / size.x;
        // Texture rows run downwards, so the top of the rectangle gets v = 0.
        const float v = 1.f - (local.y - min.y) / size.y;
        return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    std::vector<SDL_Vertex> verts{vertex(centre)};
    for (float a : angles) verts.push_back(vertex(centre + BoxEdge(start + dir * a, half)));
    std::vector<int> idx;
    // Vertex 0 is the centre and belongs to each triangle, paired with two neighbouring rim
    // points. The quarter's three rim points make two triangles; a full fill has six and makes
    // five.
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        // The tint is in the vertices, but blending still comes from the texture, and an earlier
        // opaque draw may have left it off.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// Draws the soft shadow behind an image or the outline ring over it, both faded by the image's own
// alpha. The shapes are made in pixels, so lengths are multiplied by scale_; the quad is in local
// units. An object's own scaling is not part of that pixel size and stretches the finished shape
// through toWorld.
void SceneRenderer::DrawDecoration(const Image& image, const Affine2& toWorld, bool shadow) {
    const Vec2 size = image.transform()->size();
    const Vec2 min = image.transform()->RectMin();
    const int w = Pixels(size.x * scale_), h = Pixels(size.y * scale_);
    const float radius = image.cornerRadius() * scale_;
    const float alpha = image.DisplayColor().a;
    if (shadow) {
        const Image::Shadow& s = image.shadow();
        const float softness = s.softness * scale_;
        const TextureRef t = shapes_.Shadow(w, h, radius, softness);
        if (!t.texture) return;
        // The shadow texture is larger than the image by this on each side, brought back to local
        // units: 12 pixels at scale 1.5 are 8 units, so a 200 wide image gets a 216 wide shadow
        // quad.
        const float margin = static_cast<float>(ShapeCache::Margin(softness)) / scale_;
        Quad q;
        q.ref = t;
        q.min = {min.x - margin + s.offset.x, min.y - margin + s.offset.y};
        q.size = {size.x + 2.f * margin, size.y + 2.f * margin};
        q.color = {s.color.r, s.color.g, s.color.b, s.color.a * alpha};
        // An opaque plain panel hides the middle of its own shadow.
        if (!image.sprite() && alpha >= 1.f && image.type() == Image::Type::Simple) {
            // Insetting by the radius keeps the hole clear of the rounded corners: 200 by 100 with
            // radius 20 leaves 160 by 60. A radius of 80 is limited to 50, the hole's height
            // becomes 0 and the shadow is drawn whole. The shadow's offset is left out, since the
            // hole belongs to the panel.
            const float r = std::min(image.cornerRadius(), std::min(size.x, size.y) / 2.f);
            q.holeMin = {min.x + r, min.y + r};
            q.holeSize = {size.x - 2.f * r, size.y - 2.f * r};
        }
        DrawQuad(q, toWorld);
        return;
    }
    const TextureRef t = shapes_.Ring(w, h, radius, image.outlineWidth() * scale_);
    if (!t.texture) return;
    const Color oc = image.outlineColor();
    DrawQuad({t, {}, min, size, {oc.r, oc.g, oc.b, oc.a * alpha}}, toWorld);
}

// Paints back to front: shadow, body, outline. The body uses DrawRect's rectangle, while the
// decorations use the transform's.
void SceneRenderer::DrawImage(const Image& image, const Affine2& toWorld) {
    const Color color = image.DisplayColor();
    const Vec2 rectSize = image.transform()->size();
    if (color.a <= 0.f && image.outlineWidth() <= 0.f) return;
    if (rectSize.x <= 0.f || rectSize.y <= 0.f) return;
    ++stats_.images;
    if (image.shadow().enabled && image.shadow().color.a > 0.f && color.a > 0.f) DrawDecoration(image, toWorld, true);

    const Image::LocalRect rect = image.DrawRect();
    TextureRef ref;
    if (image.sprite()) {
        // The cover cuts its own rounded corners together with its holes.
        const bool baked = image.TypeName() == "InvertedMaskImage";
        // The sprite cache takes the radius in sprite pixels: a 100 pixel wide sprite shown 200
        // units wide has 0.5 pixels per unit, so radius 16 becomes 8.
        const float perUnit = rect.size.x > 0.f ? image.sprite()->pixelSize().x / rect.size.x : 1.f;
        const float radius = baked ? 0.f : image.cornerRadius() * perUnit;
        ref = sprites_.Get(image.sprite(), radius);
        // Going on without a texture would make DrawQuad paint a solid rectangle in the sprite's
        // place.
        if (!ref.texture) return;
    } else if (image.cornerRadius() > 0.f) {
        // With neither a sprite nor rounded corners, ref stays empty and DrawQuad fills with plain
        // colour.
        ref = shapes_.Fill(Pixels(rect.size.x * scale_), Pixels(rect.size.y * scale_), image.cornerRadius() * scale_);
    }
    const auto texW = static_cast<float>(ref.width), texH = static_cast<float>(ref.height);

    if (color.a > 0.f) {
        if (image.type() == Image::Type::Filled && image.fillMethod() == Image::FillMethod::Radial360) {
            DrawRadial(image, ref.texture, rect.min, rect.size, color, toWorld);
        } else {
            Quad q{ref, {}, rect.min, rect.size, color};
            if (image.type() == Image::Type::Filled) {
                const float f = image.fillAmount();
                if (f <= 0.f) return;
                // Quad and source shrink by the same share, so the picture is cut, not squeezed.
                // With a 200 pixel texture on a 100 unit rectangle at 0.25, origin 0 shows texels
                // 0 to 50 on the first 25 units; origin 1 starts at unit 75 and texel 150.
                q.source = {0.f, 0.f, texW, texH};
                if (image.fillMethod() == Image::FillMethod::Horizontal) {
                    q.size.x = rect.size.x * f;
                    q.source.w = texW * f;
                    if (image.fillOrigin() == 1) {
                        q.min.x += rect.size.x - q.size.x;
                        q.source.x = texW - q.source.w;
                    }
                } else {
                    q.size.y = rect.size.y * f;
                    q.source.h = texH * f;
                    if (image.fillOrigin() == 1) {
                        // Filling from the top moves the quad up, as local y runs up; the source
                        // stays at row 0, the texture's top.
                        q.min.y += rect.size.y - q.size.y;
                    } else {
                        // Texture rows run top to bottom: the bottom share is the last rows.
                        q.source.y = texH - q.source.h;
                    }
                }
                if (!ref.texture) q.source = {};
            }
            DrawQuad(q, toWorld);
        }
    }
    if (image.outlineWidth() > 0.f && image.outlineColor().a > 0.f) DrawDecoration(image, toWorld, false);
}

// Lays the text out in pixels through the cache, then places the finished block in the rectangle
// in local units and draws it as one quad.
void SceneRenderer::DrawText(const Text& text, const Affine2& toWorld) {
    const Color color = text.DisplayColor();
    if (color.a <= 0.f || text.text().empty()) return;
    const Transform* t = text.transform();
    const Vec2 size = t->size();
    const Vec2 min = t->RectMin();

    TextCache::Request r;
    r.utf8 = Utf16To8(text.DisplayText());
    r.pixelSize = Pixels(text.ScaledFontSize() * scale_);
    r.bold = text.bold();
    // The wrap width is 0 when the text does not wrap or its rectangle has no width.
    r.wrapWidth = text.wrap() && size.x > 0.f ? Pixels(size.x * scale_) : 0;
    r.align = HorizontalOf(text.alignment());
    r.shrinkToFit = text.FitsRect();
    r.minPixelSize = Pixels(text.FitFloor() * scale_);
    r.fitWidth = Pixels(size.x * scale_);
    r.fitHeight = Pixels(size.y * text.FitHeightFactor(size.y) * scale_);
    const TextCache::Block block = texts_.Get(r);
    if (!block.ref.texture) return;
    ++stats_.texts;

    // Back to local units: a 300 pixel block at scale 1.5 is 200 units wide.
    const Vec2 blockSize{static_cast<float>(block.ref.width) / scale_, static_cast<float>(block.ref.height) / scale_};
    Vec2 at = min;
    switch (r.align) {
    case TextCache::Align::Left:
        break;
    case TextCache::Align::Center:
        // Negative when the block is wider than the rectangle, so it overhangs both sides equally:
        // 100 against 140 gives -20.
        at.x += (size.x - blockSize.x) / 2.f;
        break;
    case TextCache::Align::Right:
        at.x += size.x - blockSize.x;
        break;
    }
    // `at` is the block's lower left corner and y runs up, so bottom alignment adds nothing and
    // top alignment adds all the spare height.
    switch (VerticalOf(text.alignment())) {
    case 0:
        break;
    case 1:
        at.y += (size.y - blockSize.y) / 2.f;
        break;
    default:
        at.y += size.y - blockSize.y;
        break;
    }
    // Whole pixels keep unscaled text crisp.
    const Vec2 px = ToPixel(toWorld.Apply(at));
    const Vec2 snapped{std::round(px.x), std::round(px.y)};
    // The rounding step in local units, with y negated because pixels run down. At scale 2, pixel
    // (10.4, 20.3) snaps to (10, 20) and gives (-0.2, 0.15). It is added before toWorld, so it
    // fits exactly only for text that is neither rotated nor scaled.
    const Vec2 nudge{(snapped.x - px.x) / scale_, (px.y - snapped.y) / scale_};
    DrawQuad({block.ref, {}, at + nudge, blockSize, color}, toWorld);
}

} // namespace engine::sdl
