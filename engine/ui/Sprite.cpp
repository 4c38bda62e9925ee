/*
 * Builds sprites from loaded or ready-made bitmaps, and ties each change of bitmap to the size and
 * revision that the renderer reads.
 */
#include "engine/ui/Sprite.h"

#include "engine/platform/Resources.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Bitmap> bitmap) : name_(std::move(name)) {
    SetBitmap(std::move(bitmap));
}

Sprite::Sprite(std::string name, Vec2 pixelSize) : name_(std::move(name)), pixelSize_(pixelSize) {}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto bitmap = Resources::LoadImage(path);
    if (!bitmap) return nullptr;
    return std::make_shared<Sprite>(std::string(path), std::move(bitmap));
}

std::shared_ptr<Sprite> Sprite::FromBitmap(std::string name, std::shared_ptr<Bitmap> bitmap) {
    if (!bitmap) return nullptr;
    return std::make_shared<Sprite>(std::move(name), std::move(bitmap));
}

void Sprite::SetBitmap(std::shared_ptr<Bitmap> bitmap) {
    bitmap_ = std::move(bitmap);
    // A null bitmap leaves the previous size in place, so a sprite can drop its pixels and still
    // report its dimensions.
    if (bitmap_) pixelSize_ = {static_cast<float>(bitmap_->width), static_cast<float>(bitmap_->height)};
    MarkChanged();
}

} // namespace engine
