#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {

class CircleMask;
class GameObject;

// The picture cover: an image that shows everywhere except inside the open circle masks of its
// mask container. The holes are cut on the CPU: the cover keeps its own pixels (its picture's, or
// a plain white sheet the size of its rectangle, tinted by the colour as any image is) and clears
// their alpha inside each open mask's circle with an anti-aliased edge. The result is the image's
// sprite, so any renderer draws it as a plain image and uploads it again when its revision moves.
//
// The pixels are redone only when something changes: a mask that opens is cut into the current
// pixels (one pass over the circle's bounding box); a mask that closes, moves or resizes, a new
// picture, or a cover that moves starts again from the picture. Checking for changes is a few
// comparisons per mask and runs every frame (or whenever RefreshCover is called).
class InvertedMaskImage : public Image {
public:
    // What the last refreshes did; tests and benchmarks read it.
    struct Stats {
        uint64_t rebuilds = 0; // times the pixels were started again from the picture
        uint64_t cuts = 0;     // masks cut into the pixels
    };

    // The object whose CircleMask descendants make the holes. When unset, the active object
    // tagged "ContainerMask" is looked up (and remembered).
    GameObject* maskContainer() const { return maskContainer_.get(); }
    void SetMaskContainer(GameObject* container);

    // The picture the cover is made of. Setting the image's sprite directly works as well: the
    // cover takes that sprite as its picture at the next refresh. Null gives the plain sheet.
    std::shared_ptr<Sprite> sourceSprite() const;
    void SetSourceSprite(std::shared_ptr<Sprite> sprite);

    // Pixels per canvas unit of the plain sheet (its size is the rectangle's times this).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu);
    // Width of the hole's soft edge, in cover pixels (1 is plain anti-aliasing).
    float edgeSoftness() const { return edgeSoftness_; }
    void SetEdgeSoftness(float pixels);

    // Brings the pixels up to date with the masks; does nothing when nothing changed.
    void RefreshCover();
    // The masks cut into the current pixels, in tree order.
    std::vector<CircleMask*> OpenMasks() const;
    const Stats& stats() const { return stats_; }

    std::string TypeName() const override { return "InvertedMaskImage"; }

    // The largest side of the cover's pixels; bigger pictures are cut at their own size but a plain
    // sheet is never made larger than this.
    static constexpr int kMaxSheetSide = 4096;

protected:
    void OnEnable() override { RefreshCover(); }
    void Update() override { RefreshCover(); }

private:
    // Everything a mask's hole depends on.
    struct MaskKey {
        uint64_t id = 0;
        Affine2 toWorld{};
        Vec2 rectMin{};
        Vec2 size{};
        bool operator==(const MaskKey& o) const;
    };
    // Everything the pixel grid depends on.
    struct GridKey {
        const Sprite* source = nullptr;
        uint64_t sourceRevision = 0;
        const Bitmap* sourceBitmap = nullptr;
        int width = 0;
        int height = 0;
        Affine2 pixelToWorld{};
        float cornerRadius = 0.f;
        float edgeSoftness = 1.f;
        bool operator==(const GridKey& o) const;
    };

    void AdoptSpriteSetFromOutside();
    GameObject* ResolveContainer();
    std::vector<MaskKey> CollectMasks(std::vector<CircleMask*>* masks);
    GridKey CurrentGrid() const;
    void RebuildBase(const GridKey& grid);
    void Cut(const MaskKey& mask);

    Ref<GameObject> maskContainer_;
    std::shared_ptr<Sprite> source_;
    float pixelsPerUnit_ = 1.f;
    float edgeSoftness_ = 1.5f;

    // The picture with its rounded corners, before any hole.
    std::shared_ptr<Bitmap> base_;
    // The image's sprite: base_ with the holes.
    std::shared_ptr<Sprite> cover_;
    GridKey grid_{};
    bool hasGrid_ = false;
    std::vector<MaskKey> applied_;
    Stats stats_{};
};

} // namespace engine
