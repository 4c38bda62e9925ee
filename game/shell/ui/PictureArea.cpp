/*
 * Builds the level's picture stack back to front (frame, picture, cover, mask container), then the
 * icon row, and configures the ImageManager that sits on the cover. The cover bitmap and the
 * badges are drawn in code. The manager does not receive finished masks or icons but three factory
 * functions, which it can call later to add children to a holder. Those functions own or copy what
 * they use, so they stay valid after the builder returns.
 */
#include "game/shell/ui/PictureArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Bitmap.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/ShapeSprite.h"
#include "game/level/Hint.h"
#include "game/level/ImageManager.h"
#include "game/level/ImageManagerTutorial.h"
#include "game/shell/ui/Shapes.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Color;

constexpr float kCornerRadius = 24.f;
constexpr float kFrameMargin = 12.f;
constexpr float kIconSize = 64.f;
constexpr float kIconStep = 88.f;
constexpr float kGroupGap = 40.f;
constexpr float kRowOffset = 64.f;

// The cover: a calm indigo-to-violet diagonal with a soft lattice of light dots.
constexpr Color kCoverTop = Color::Hex(0x5B5BD6);
constexpr Color kCoverBottom = Color::Hex(0x8B5CF6);
constexpr float kDotSpacing = 60.f;
constexpr float kDotRadius = 5.f;
constexpr float kDotAlpha = 0.22f;

constexpr Color kFreeOn = Color::Hex(0x22B8A6);
constexpr Color kCoinOn = Color::Hex(0xF5B700);
constexpr Color kCoinRing = Color::Hex(0xC98A00);
constexpr Color kUsed = Color::Hex(0xB8BCC8);

// Draws an opaque square bitmap of side * side pixels, four bytes each, row by row. Each pixel
// mixes the diagonal gradient with white according to how far it is covered by the nearest dot.
std::shared_ptr<engine::Sprite> CoverPattern(int side) {
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = side;
    bitmap->height = side;
    bitmap->rgba.resize(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    const float span = static_cast<float>(2 * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Runs along the diagonal and stays strictly between 0 and 1: for side 900 it goes
            // from 1/1800 in the first pixel to 1799/1800 in the last.
            const float t = (static_cast<float>(x + y) + 1.f) / span;
            // Every other row of dots is shifted by half a step.
            const float fy = static_cast<float>(y) + 0.5f;
            const int row = static_cast<int>(std::floor(fy / kDotSpacing));
            const float shift = row % 2 ? kDotSpacing / 2.f : 0.f;
            const float fx = static_cast<float>(x) + 0.5f + shift;
            // The offset from the centre of the 60-unit cell, between -30 and 30. Dot centres fall
            // at x = 30, 90, 150 in even rows and at 0, 60, 120 in shifted ones.
            const float dx = std::fmod(fx, kDotSpacing) - kDotSpacing / 2.f;
            const float dy = std::fmod(fy, kDotSpacing) - kDotSpacing / 2.f;
            // No half dots along the left and right edges.
            const float centreX = fx - dx - shift;
            // Undoing the shift gives the dot's real centre. For side 900 only centres between 15
            // and 885 are kept, which drops those at 0 and 900 in shifted rows and keeps 30 and
            // 870 in the others.
            const bool inside = centreX > kDotSpacing / 4.f && centreX < static_cast<float>(side) - kDotSpacing / 4.f;
            // The value passed is the distance to the dot's rim, negative inside it, so the rim is
            // smoothed; kDotAlpha then limits how far the pixel moves towards white.
            const float dot =
                inside ? engine::ShapeSprite::EdgeCoverage(std::sqrt(dx * dx + dy * dy) - kDotRadius) * kDotAlpha : 0.f;
            uint8_t* px = &bitmap->rgba[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
            px[0] = shapes::Byte(engine::Lerp(engine::Lerp(kCoverTop.r, kCoverBottom.r, t), 1.f, dot));
            px[1] = shapes::Byte(engine::Lerp(engine::Lerp(kCoverTop.g, kCoverBottom.g, t), 1.f, dot));
            px[2] = shapes::Byte(engine::Lerp(engine::Lerp(kCoverTop.b, kCoverBottom.b, t), 1.f, dot));
            px[3] = 255;
        }
    }
    return engine::Sprite::FromBitmap("PictureCover", std::move(bitmap));
}

// Climbs to the topmost ancestor, which is the object itself when it has no parent; a null
// transform gives null.
engine::GameObject* RootOf(engine::Transform* t) {
    engine::GameObject* o = t ? t->gameObject() : nullptr;
    while (o && o->parent()) o = o->parent();
    return o;
}

// The three badge sprites, made once and shared by all icons of the area.
struct IconLook {
    std::shared_ptr<engine::Sprite> freeOn;
    std::shared_ptr<engine::Sprite> paidOn;
    std::shared_ptr<engine::Sprite> used;
};

IconLook MakeIconLook() {
    // Twice the icon's size in units, 128 pixels for 64, so the badges stay sharp when scaled up.
    const int px = static_cast<int>(kIconSize) * 2;
    // On: a filled badge; used: a hollow ring, so the state shows by shape as well as colour.
    return {engine::ShapeSprite::Badge("HintFreeOn", px, kFreeOn, Color::White(), 10.f),
            engine::ShapeSprite::Badge("HintPaidOn", px, kCoinOn, kCoinRing, 14.f),
            engine::ShapeSprite::Badge("HintUsed", px, Color::Clear(), kUsed, 10.f)};
}

} // namespace

PictureAreaParts BuildPictureArea(engine::Transform* parent, const PictureAreaOptions& options) {
    PictureAreaParts parts;
    // A zero or negative side falls back to the default size.
    const float side = options.side > 0.f ? options.side : 900.f;
    const engine::Vec2 square{side, side};

    parts.root = ui::Node("PictureArea", parent, square);
    engine::Transform* root = parts.root->transform();

    auto* frame = ui::Node("Frame", root, {side + 2 * kFrameMargin, side + 2 * kFrameMargin})->AddComponent<engine::Image>();
    // The radius grows by the same 12 units as the frame, 24 + 12 = 36, so the frame's corners run
    // parallel to the picture's.
    frame->SetCornerRadius(kCornerRadius + kFrameMargin);
    frame->SetRaycastTarget(false);
    engine::Image::Shadow shadow;
    shadow.enabled = true;
    shadow.offset = {0.f, -12.f};
    shadow.softness = 32.f;
    shadow.color = {0.08f, 0.06f, 0.22f, 0.24f};
    frame->SetShadow(shadow);

    parts.MainImage = ui::Node("MainImage", root, square)->AddComponent<engine::Image>();
    parts.MainImage->SetCornerRadius(kCornerRadius);
    parts.MainImage->SetPreserveAspect(true);

    engine::GameObject* coverObject = ui::Node("HideImage", root, square);
    parts.HideImage = coverObject->AddComponent<engine::InvertedMaskImage>();
    parts.HideImage->SetCornerRadius(kCornerRadius);
    parts.HideImage->SetEdgeSoftness(2.f);

    parts.ContainerMask = ui::Node("ContainerMask", root, square);
    parts.ContainerMask->SetTag("ContainerMask");
    parts.HideImage->SetMaskContainer(parts.ContainerMask);
    // The bitmap is at most 2048 pixels wide, about 16 MB; a larger area stretches it.
    parts.HideImage->SetSourceSprite(CoverPattern(static_cast<int>(std::min(side, 2048.f))));

    parts.HintsContainer = ui::Node("HintsContainer", root, {side, kIconSize + 16.f}, {0.f, -side / 2.f - kRowOffset});

    // The tutorial manager is used through the ImageManager base, so the settings below apply to
    // both kinds.
    ImageManager* manager = options.tutorial ? coverObject->AddComponent<ImageManagerTutorial>()
                                             : coverObject->AddComponent<ImageManager>();
    parts.ImageManager = manager;
    manager->Container = parts.root;
    manager->CanvasMainScene = RootOf(parent);
    manager->HintsContainer = parts.HintsContainer;
    // Negative counts become 0. Both must be set before the free count is copied for the icon
    // factories below.
    manager->CountSmallClick = std::max(options.countSmallClick, 0);
    manager->CountBigClick = std::max(options.countBigClick, 0);
    manager->SmallAreaSizeProcent = options.smallAreaShare;
    manager->BigAreaSizeProcent = options.bigAreaShare;

    manager->MaskTemplate = [](engine::Transform* holder) {
        // The name takes the holder's current child count, so masks are numbered Mask0, Mask1 and
        // so on as they are added.
        auto* o = ui::Node("Mask" + std::to_string(holder->childCount()), holder, {100.f, 100.f});
        o->AddComponent<engine::CircleMask>();
        return o;
    };

    // The icons stand in a row centred under the picture, the paid ones after a small gap.
    auto* row = parts.HintsContainer->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(kIconStep - kIconSize);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    const int small = manager->CountSmallClick;
    const auto look = std::make_shared<IconLook>(MakeIconLook());
    // Returns a factory for free or paid icons. The factory shares ownership of the sprites and
    // keeps its own copy of the free count, so changing CountSmallClick later does not move the
    // gap.
    auto icon = [look, small](bool paid) {
        return [look, small, paid](engine::Transform* holder) {
            int index = 0;
            // Counts only children with a Hint, so the gap node does not use up a number.
            for (int i = 0; i < holder->childCount(); ++i)
                if (holder->GetChild(i)->gameObject()->GetComponent<Hint>()) ++index;
            // Added once, before the first paid icon. With 3 free icons that is at index 3: a
            // 16-unit spacer plus the 24-unit spacing on both sides makes 64 instead of 24, so 40
            // extra. Without free icons there is nothing to separate.
            if (paid && index == small && small > 0)
                ui::Node("Gap", holder, {kGroupGap - (kIconStep - kIconSize), kIconSize});
            auto* o = ui::Node("Hint" + std::to_string(index), holder, {kIconSize, kIconSize});
            auto* image = o->AddComponent<engine::Image>();
            image->SetRaycastTarget(false);
            auto* hint = o->AddComponent<Hint>();
            hint->HintEnabled = paid ? look->paidOn : look->freeOn;
            hint->HintDisabled = look->used;
            // A coin on the paid ones, so that free and paid differ by more than their colour.
            if (paid) ui::AddIcon(o->transform(), shapes::Icon::Coin, kIconSize * 0.6f, {}, Color::White())->SetRaycastTarget(false);
            return o;
        };
    };
    manager->FreeHintTemplate = icon(false);
    manager->PaidHintTemplate = icon(true);
    return parts;
}
