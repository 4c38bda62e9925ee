/*
 * Maintains a CPU-side copy of a picture and clears alpha where circle masks lie over it.
 * RefreshCover drives the work: it adopts a newly assigned sprite as the source, describes the
 * pixel grid and the masks as comparable keys, and checks them against the state of the last
 * refresh. If masks were only added, they are cut into the existing pixels; any other change
 * restores the hole-free base_ and cuts every collected mask again. Cut reads grid_ and writes
 * into cover_, so both must be up to date before it runs.
 */
#include "engine/ui/InvertedMaskImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/ShapeSprite.h"

namespace engine {
namespace {

constexpr const char* kContainerTag = "ContainerMask";

// The comparison is exact, so even a tiny movement counts as a change, and a matrix holding NaN
// never equals itself.
bool SameAffine(const Affine2& p, const Affine2& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool Finite(float v) { return std::isfinite(v); }

// Gives a usable side for odd input: NaN, infinity or anything below 1 becomes 1, 99.6 becomes
// 100, and 5000 is capped at 4096.
int SheetSide(float units) {
    if (!Finite(units) || units < 1.f) return 1;
    return static_cast<int>(std::min(std::lround(units), static_cast<long>(InvertedMaskImage::kMaxSheetSide)));
}

// keep must lie in 0..1 for the result to fit a byte; alpha 200 with keep 0.25 gives 50.
uint8_t Scaled(uint8_t alpha, float keep) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(alpha) * keep));
}

// Multiplies the alpha of the pixels outside a rounded rectangle's corners by their coverage.
void RoundCorners(Bitmap& bitmap, float radius) {
    // Limiting the radius to half the shorter side keeps opposite corner circles from overlapping.
    const float r = std::min({radius, static_cast<float>(bitmap.width) / 2.f, static_cast<float>(bitmap.height) / 2.f});
    if (!(r > 0.f)) return;
    const int span = static_cast<int>(std::ceil(r));
    const float w = static_cast<float>(bitmap.width);
    const float h = static_cast<float>(bitmap.height);
    auto shade = [&](int x, int y) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        // Distance from the corner circle's centre, measured only where it lies beyond it.
        const float dx = std::max({r - px, px - (w - r), 0.f});
        const float dy = std::max({r - py, py - (h - r), 0.f});
        // If either distance is zero, the pixel lies beside a straight edge or inside, where
        // rounding removes nothing.
        if (dx == 0.f || dy == 0.f) return;
        const float keep = ShapeSprite::EdgeCoverage(std::sqrt(dx * dx + dy * dy) - r);
        uint8_t& a = bitmap.rgba[(static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)) * 4 + 3];
        a = Scaled(a, keep);
    };
    for (int y = 0; y < std::min(span, bitmap.height); ++y)
        for (int x = 0; x < std::min(span, bitmap.width); ++x) {
            shade(x, y);
            // A mirrored pixel that falls within the span is already visited directly, and shading
            // it twice would multiply its alpha twice. With width 5 and span 3, column 2 mirrors
            // onto itself and is skipped, while columns 0 and 1 reach 4 and 3.
            if (bitmap.width - 1 - x >= span) shade(bitmap.width - 1 - x, y);
            if (bitmap.height - 1 - y >= span) {
                shade(x, bitmap.height - 1 - y);
                if (bitmap.width - 1 - x >= span) shade(bitmap.width - 1 - x, bitmap.height - 1 - y);
            }
        }
}

} // namespace

bool InvertedMaskImage::MaskKey::operator==(const MaskKey& o) const {
    return id == o.id && SameAffine(toWorld, o.toWorld) && rectMin == o.rectMin && size == o.size;
}

// The revision is compared besides the pointers, so a source whose revision moves counts as
// changed even when it is the same sprite with the same bitmap.
bool InvertedMaskImage::GridKey::operator==(const GridKey& o) const {
    return source == o.source && sourceRevision == o.sourceRevision && sourceBitmap == o.sourceBitmap &&
           width == o.width && height == o.height && SameAffine(pixelToWorld, o.pixelToWorld) &&
           cornerRadius == o.cornerRadius && edgeSoftness == o.edgeSoftness;
}

void InvertedMaskImage::SetMaskContainer(GameObject* container) { maskContainer_ = container; }

// A sprite assigned directly but not yet adopted is already reported as the source, so callers
// never get the generated cover back.
std::shared_ptr<Sprite> InvertedMaskImage::sourceSprite() const {
    return sprite() != cover_ ? sprite() : source_;
}

void InvertedMaskImage::SetSourceSprite(std::shared_ptr<Sprite> sprite) {
    source_ = std::move(sprite);
    // Putting the cover back first stops AdoptSpriteSetFromOutside from replacing the new source_
    // with a sprite assigned earlier.
    SetSprite(cover_);
    RefreshCover();
}

void InvertedMaskImage::SetPixelsPerUnit(float ppu) {
    // NaN, infinite, zero and negative values fall back to 1. The pixels follow at the next
    // refresh, because nothing is redrawn here.
    pixelsPerUnit_ = Finite(ppu) && ppu > 0.f ? ppu : 1.f;
}

void InvertedMaskImage::SetEdgeSoftness(float pixels) {
    // The lower limit keeps the feather above zero, since Cut divides by it.
    edgeSoftness_ = Finite(pixels) && pixels >= 0.25f ? pixels : 0.25f;
}

// Any sprite other than the cover is taken as the new picture. That includes null, which leads to
// the plain sheet.
void InvertedMaskImage::AdoptSpriteSetFromOutside() {
    if (sprite() == cover_) return;
    source_ = sprite();
    SetSprite(cover_);
}

GameObject* InvertedMaskImage::ResolveContainer() {
    if (GameObject* container = maskContainer_.get()) return container;
    // While no container is known, the tag is looked up on each call, so one that appears later is
    // still found.
    GameObject* found = GameObject::FindWithTag(kContainerTag);
    if (found) maskContainer_ = found;
    return found;
}

// Builds one key per enabled mask that has a usable area. The optional masks list receives the
// matching components in the same order as the keys.
std::vector<InvertedMaskImage::MaskKey> InvertedMaskImage::CollectMasks(std::vector<CircleMask*>* masks) {
    std::vector<MaskKey> keys;
    GameObject* container = ResolveContainer();
    if (!container) return keys;
    for (CircleMask* mask : container->GetComponentsInChildren<CircleMask>()) {
        if (!mask->isActiveAndEnabled() || mask->IsDestroyPending()) continue;
        const Transform* t = mask->transform();
        MaskKey key{mask->InstanceId(), t->LocalToWorld(), t->RectMin(), t->size()};
        // A mask that cannot cut anything (no area, not a number) would also never compare equal.
        const Affine2& m = key.toWorld;
        if (!(key.size.x > 0.f && key.size.y > 0.f) || !Finite(key.size.x) || !Finite(key.size.y) ||
            !Finite(key.rectMin.x) || !Finite(key.rectMin.y) || !Finite(m.a) || !Finite(m.b) || !Finite(m.c) ||
            !Finite(m.d) || !Finite(m.tx) || !Finite(m.ty))
            continue;
        keys.push_back(key);
        if (masks) masks->push_back(mask);
    }
    return keys;
}

// Reports what the last refresh applied, not what is open now: a mask opened since then is absent.
// Matching by id against the current tree means applied_ needs no component pointers.
std::vector<CircleMask*> InvertedMaskImage::OpenMasks() const {
    std::vector<CircleMask*> out;
    const GameObject* container = maskContainer_.get();
    if (!container) return out;
    for (CircleMask* mask : container->GetComponentsInChildren<CircleMask>())
        for (const MaskKey& key : applied_)
            if (key.id == mask->InstanceId()) out.push_back(mask);
    return out;
}

// Needs a transform, which RefreshCover checks first. The result ties each cover pixel to a world
// position, so moving the cover or changing its picture alters the key.
InvertedMaskImage::GridKey InvertedMaskImage::CurrentGrid() const {
    GridKey grid;
    const Transform* t = transform();
    grid.source = source_.get();
    grid.sourceRevision = source_ ? source_->revision() : 0;
    const Bitmap* picture = source_ && source_->bitmap() && source_->bitmap()->IsValid() ? source_->bitmap().get() : nullptr;
    grid.sourceBitmap = picture;

    Vec2 rectMin = t->RectMin();
    Vec2 rectSize = t->size();
    if (picture) {
        grid.width = picture->width;
        grid.height = picture->height;
        // The fit is worked out from the source picture because DrawRect measures the current
        // sprite, which may be a cover still holding the previous picture's size.
        if (preserveAspect() && rectSize.x > 0.f && rectSize.y > 0.f) {
            const float pictureAspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
            if (pictureAspect > rectSize.x / rectSize.y) {
                const float h = rectSize.x / pictureAspect;
                rectMin.y += (rectSize.y - h) / 2.f;
                rectSize.y = h;
            } else {
                const float w = rectSize.y * pictureAspect;
                rectMin.x += (rectSize.x - w) / 2.f;
                rectSize.x = w;
            }
        }
    } else {
        // Without usable pixels, the source's own size is preferred. Otherwise the rectangle
        // decides: 100x50 units at 2 pixels per unit give a 200x100 sheet.
        const Vec2 native = source_ ? source_->pixelSize() : Vec2{};
        const bool hasNative = native.x >= 1.f && native.y >= 1.f;
        grid.width = SheetSide(hasNative ? native.x : rectSize.x * pixelsPerUnit_);
        grid.height = SheetSide(hasNative ? native.y : rectSize.y * pixelsPerUnit_);
    }
    const float w = static_cast<float>(grid.width);
    const float h = static_cast<float>(grid.height);
    // Pixel (0, 0) is the top-left corner; rows go down while local y goes up.
    const Affine2 pixelToLocal{rectSize.x / w, 0.f, 0.f, -rectSize.y / h, rectMin.x, rectMin.y + rectSize.y};
    grid.pixelToWorld = t->LocalToWorld() * pixelToLocal;
    // The smaller of the two scales is used, so with 2 and 3 pixels per unit a radius of 10
    // becomes 20 pixels. A side without length gives 0 and so no rounding.
    const float unitsToPixels = std::min(rectSize.x > 0.f ? w / rectSize.x : 0.f, rectSize.y > 0.f ? h / rectSize.y : 0.f);
    grid.cornerRadius = cornerRadius() * unitsToPixels;
    grid.edgeSoftness = edgeSoftness_;
    return grid;
}

void InvertedMaskImage::RebuildBase(const GridKey& grid) {
    auto base = std::make_shared<Bitmap>();
    base->width = grid.width;
    base->height = grid.height;
    if (grid.sourceBitmap) {
        // The pixels are copied, so rounding the corners leaves the source picture untouched.
        base->rgba = grid.sourceBitmap->rgba;
    } else {
        base->rgba.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height) * 4, 255);
    }
    RoundCorners(*base, grid.cornerRadius);
    base_ = std::move(base);
}

void InvertedMaskImage::RefreshCover() {
    if (!transform()) return;
    AdoptSpriteSetFromOutside();
    const GridKey grid = CurrentGrid();
    const std::vector<MaskKey> masks = CollectMasks(nullptr);

    const bool gridChanged = !hasGrid_ || !(grid == grid_) || !cover_;
    // Masks already cut that are still open where they were: only the new ones need cutting.
    bool onlyAdded = !gridChanged && masks.size() >= applied_.size();
    for (size_t i = 0; onlyAdded && i < applied_.size(); ++i)
        onlyAdded = std::find(masks.begin(), masks.end(), applied_[i]) != masks.end();
    // Equal counts with every applied key found means nothing changed, so the revision is left
    // alone.
    if (onlyAdded && masks.size() == applied_.size()) return;

    if (onlyAdded) {
        for (const MaskKey& mask : masks)
            if (std::find(applied_.begin(), applied_.end(), mask) == applied_.end()) Cut(mask);
    } else {
        // When only the masks changed, base_ is still valid and the corners need not be rounded
        // again.
        if (gridChanged) RebuildBase(grid);
        // This must be stored before the cuts below, because Cut takes its pixel mapping and edge
        // softness from grid_.
        grid_ = grid;
        hasGrid_ = true;
        ++stats_.rebuilds;
        const std::shared_ptr<Bitmap>& current = cover_ ? cover_->bitmap() : nullptr;
        if (current && current->width == base_->width && current->height == base_->height) {
            // Same-sized pixels are overwritten in place, which erases the old holes without
            // allocating a new bitmap.
            std::memcpy(current->rgba.data(), base_->rgba.data(), base_->rgba.size());
        } else {
            // The cover gets its own copy so that cutting never damages base_.
            auto pixels = std::make_shared<Bitmap>(*base_);
            if (cover_) {
                cover_->SetBitmap(std::move(pixels));
            } else {
                cover_ = std::make_shared<Sprite>(gameObject() ? gameObject()->name() : std::string("Cover"), std::move(pixels));
            }
        }
        for (const MaskKey& mask : masks) Cut(mask);
    }
    applied_ = masks;
    // Cut and the copy above write straight into the bitmap, so the sprite has to be told once
    // they are done.
    cover_->MarkChanged();
    SetSprite(cover_);
}

void InvertedMaskImage::Cut(const MaskKey& mask) {
    Bitmap& pixels = *cover_->bitmap();
    const Vec2 centre = mask.rectMin + mask.size * 0.5f;
    const float rx = mask.size.x / 2.f;
    const float ry = mask.size.y / 2.f;
    if (!(rx > 0.f) || !(ry > 0.f) || !Finite(rx) || !Finite(ry) || !Finite(centre.x) || !Finite(centre.y)) return;
    // Read from right to left: mask space to world, then world to cover pixels.
    const Affine2 maskToPixel = grid_.pixelToWorld.Inverse() * mask.toWorld;
    const float det = std::fabs(maskToPixel.Determinant());
    // A mask or cover squashed almost flat has no usable inverse mapping, so it cuts nothing.
    if (!(det > 1e-12f) || !Finite(det)) return;
    const Affine2 pixelToMask = maskToPixel.Inverse();
    // The square root of the area scale is an average length scale: stretching by 2 and 8 gives 4.
    const float pixelsPerUnit = std::sqrt(det);
    const float radiusPixels = std::min(rx, ry) * pixelsPerUnit;
    const float feather = grid_.edgeSoftness;
    // Widens the box in mask units so that the soft edge outside the circle is visited too.
    const float pad = feather / pixelsPerUnit;

    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // All four corners are mapped because under rotation any of them can be the outermost.
    for (const Vec2 corner : {Vec2{mask.rectMin.x - pad, mask.rectMin.y - pad},
                              Vec2{mask.rectMin.x + mask.size.x + pad, mask.rectMin.y - pad},
                              Vec2{mask.rectMin.x - pad, mask.rectMin.y + mask.size.y + pad},
                              Vec2{mask.rectMin.x + mask.size.x + pad, mask.rectMin.y + mask.size.y + pad}}) {
        const Vec2 p = maskToPixel.Apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!Finite(minX) || !Finite(maxX) || !Finite(minY) || !Finite(maxY)) return;
    const float w = static_cast<float>(pixels.width);
    const float h = static_cast<float>(pixels.height);
    // Clamping happens before the conversion, since a float outside the int range cannot be
    // converted safely.
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.f, w));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.f, w));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.f, h));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.f, h));
    if (x0 >= x1 || y0 >= y1) return;
    ++stats_.cuts;

    // Only the soft ring needs a square root: inside it the hole is whole, outside there is none.
    const float ring = feather / (2.f * radiusPixels);
    const float innerSq = ring < 1.f ? (1.f - ring) * (1.f - ring) : 0.f;
    const float outerSq = (1.f + ring) * (1.f + ring);
    // Walking along a row moves the mask-space point by a fixed step.
    const Vec2 step{pixelToMask.a, pixelToMask.b};
    for (int y = y0; y < y1; ++y) {
        // Starting each row from its exact pixel centre keeps rounding errors of the repeated step
        // from carrying over between rows.
        Vec2 p = pixelToMask.Apply({static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f});
        uint8_t* px = &pixels.rgba[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x0)) * 4];
        for (int x = x0; x < x1; ++x, px += 4, p = p + step) {
            if (px[3] == 0) continue;
            // Dividing by the two radii puts the edge at distance 1, so a mask with unequal sides
            // cuts an ellipse.
            const float u = (p.x - centre.x) / rx;
            const float v = (p.y - centre.y) / ry;
            const float normSq = u * u + v * v;
            if (normSq >= outerSq) continue;
            if (normSq <= innerSq) {
                px[3] = 0;
                continue;
            }
            const float edgeDistance = (std::sqrt(normSq) - 1.f) * radiusPixels;
            // Exactly on the edge the hole is half open. At distance 1.05 with radius 10 and
            // feather 2, edgeDistance is 0.5 and hole 0.25, so alpha 200 becomes 150.
            const float hole = Clamp01(0.5f - edgeDistance / feather);
            if (hole <= 0.f) continue;
            // Multiplying the remaining alpha lets soft edges of overlapping masks combine instead
            // of one overwriting the other.
            px[3] = Scaled(px[3], 1.f - hole);
        }
    }
}

} // namespace engine
