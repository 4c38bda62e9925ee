#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/Bitmap.h"

namespace engine {

// A picture that image widgets show: its resource name, its size in pixels and its pixels.
// Pictures made in code (the picture cover) change their pixels in place and call MarkChanged,
// so the renderer knows to upload them again.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<Bitmap> bitmap);
    // A sprite with a size but no pixels yet (shapes drawn by the renderer, tests).
    Sprite(std::string name, Vec2 pixelSize);

    // The picture resource at `path` (without extension); null when it is missing or unreadable.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    static std::shared_ptr<Sprite> FromBitmap(std::string name, std::shared_ptr<Bitmap> bitmap);

    const std::string& name() const { return name_; }
    Vec2 pixelSize() const { return pixelSize_; }
    const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
    void SetBitmap(std::shared_ptr<Bitmap> bitmap);

    // Counts pixel changes; the renderer compares it with the revision it last uploaded.
    uint64_t revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

    // Whatever the renderer keeps for this sprite (its texture); the model never looks inside.
    const std::shared_ptr<void>& rendererData() const { return rendererData_; }
    void SetRendererData(std::shared_ptr<void> data) const { rendererData_ = std::move(data); }

private:
    std::string name_;
    Vec2 pixelSize_{};
    std::shared_ptr<Bitmap> bitmap_;
    uint64_t revision_ = 0;
    mutable std::shared_ptr<void> rendererData_;
};

} // namespace engine
