/*
 * Builds the pool node with its PoolController and a fixed-column grid, then fills it with
 * slotsPerRow * rows slots that share one pair of sprites. Each slot's button calls ClickOnLetter
 * on that same slot. The slot is then recorded both in the controller and in the returned parts,
 * so the two lists have the same order.
 */
#include "game/shell/ui/LetterPool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LetterInPool.h"
#include "game/level/PoolController.h"
#include "game/shell/AccessSettings.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/Widgets.h"

namespace {

constexpr engine::Vec2 kSlotSize{128.f, 128.f};
constexpr float kSlotGap = 14.f;

} // namespace

LetterPoolParts BuildLetterPool(engine::Transform* parent, const LetterPoolOptions& options) {
    LetterPoolParts parts;
    const float columns = static_cast<float>(options.slotsPerRow);
    const float rows = static_cast<float>(options.rows);
    // There is one gap fewer than there are cells, so both counts must be at least 1. With 7
    // columns and 2 rows this gives 7 * 128 + 6 * 14 = 980 by 2 * 128 + 14 = 270.
    const engine::Vec2 size{columns * kSlotSize.x + (columns - 1.f) * kSlotGap, rows * kSlotSize.y + (rows - 1.f) * kSlotGap};
    parts.root = ui::Node("Pool", parent, size, {0.f, options.y});
    parts.root->SetTag("LettersPool");
    parts.pool = parts.root->AddComponent<PoolController>();
    auto* grid = parts.root->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kSlotSize);
    grid->SetSpacing({kSlotGap, kSlotGap});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, options.slotsPerRow);
    grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);

    // Read once per build: sprites and letter colour stay as chosen here, so a later change of the
    // setting needs a new pool to show.
    const bool contrast = AccessSettings::HighContrast();
    const auto on = contrast ? shapes::RoundedTile("SlotOnContrast", kSlotSize, theme::kRadius, theme::kContrastSlot,
                                                   theme::kContrastSlotLine, 6.f)
                             : shapes::RoundedTile("SlotOn", kSlotSize, theme::kRadius, theme::kSurface,
                                                   theme::kSlotOutline, 3.f);
    // The off tile is dashed and the on tile is solid in both modes, so the two states differ by
    // outline and not by colour alone.
    const auto off = contrast ? shapes::DashedTile("SlotOffContrast", kSlotSize, theme::kRadius, {1.f, 1.f, 1.f, 0.5f},
                                                   theme::kContrastSlotLine, 5.f, 14.f)
                              : shapes::DashedTile("SlotOff", kSlotSize, theme::kRadius, {1.f, 1.f, 1.f, 0.35f},
                                                   theme::kSlotOffOutline, 3.f, 14.f);
    for (int i = 0; i < options.slotsPerRow * options.rows; ++i) {
        engine::GameObject* slotObject = ui::Node("Slot" + std::to_string(i), parts.root->transform(), kSlotSize);
        auto* image = slotObject->AddComponent<engine::Image>();
        image->SetSprite(off);
        image->SetCornerRadius(theme::kRadius);
        image->SetShadow(engine::Image::Shadow{true, {0.f, -6.f}, 14.f, theme::kTileShadow});
        auto* button = slotObject->AddComponent<engine::Button>();
        button->SetDisabledTint({0.92f, 0.92f, 0.95f, 0.9f});
        auto* slot = slotObject->AddComponent<LetterInPool>();
        // The slot holds both sprites to switch between; the image itself starts with the off one.
        slot->SpriteLetterOn = on;
        slot->SpriteLetterOff = off;
        slot->textLetter = ui::AddTileLetter(slotObject->transform(), contrast ? engine::Color::Black() : theme::kInk);
        ui::Bind(button, slot, &LetterInPool::ClickOnLetter);
        parts.pool->lettersInPool.emplace_back(slot);
        parts.slots.push_back(slot);
    }
    return parts;
}
