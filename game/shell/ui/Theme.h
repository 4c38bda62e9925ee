#pragma once
#include "engine/core/Math.h"

// The look of every screen in one place: colours, sizes and font sizes (canvas units of the
// 1080 x 1920 reference canvas).
namespace theme {

// One calm background, one accent for the primary actions.
inline constexpr engine::Color kBackgroundTop = engine::Color::Hex(0xEEF0FF);
inline constexpr engine::Color kBackgroundBottom = engine::Color::Hex(0xD9E2FB);
inline constexpr engine::Color kAccent = engine::Color::Hex(0x4F46E5);
inline constexpr engine::Color kInk = engine::Color::Hex(0x1E1B4B);
inline constexpr engine::Color kSoftInk = engine::Color::Hex(0x4B5071);
inline constexpr engine::Color kSurface = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kSecondary = engine::Color::Hex(0xE4E7F7);
// The dimming layer under an open pop-up.
inline constexpr engine::Color kFade{0.07f, 0.06f, 0.16f, 0.55f};
// The wrong-word red of the answer row.
inline constexpr engine::Color kWrongRed{1.0f, 0.20392157f, 0.29803923f, 1.f};

// Answer-cell states; they differ by outline and shape as well as by colour.
inline constexpr engine::Color kCellLetter = engine::Color::Hex(0x4F46E5);
inline constexpr engine::Color kCellLocked = engine::Color::Hex(0xB45309);
inline constexpr engine::Color kCellLockedRing = engine::Color::Hex(0xFDE68A);
inline constexpr engine::Color kCellRight = engine::Color::Hex(0x15803D);
inline constexpr engine::Color kCellEmptyOutline = engine::Color::Hex(0x8B90B8);
inline constexpr engine::Color kSlotOutline = engine::Color::Hex(0xC7CCF2);
inline constexpr engine::Color kSlotOffOutline = engine::Color::Hex(0xA3A8CC);

// The high-contrast cell style: near-black tiles with thick light outlines; the states differ by
// outline width and dashes as much as by colour.
inline constexpr engine::Color kContrastTile = engine::Color::Hex(0x0A0A0A);
inline constexpr engine::Color kContrastLine = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kContrastLocked = engine::Color::Hex(0xFFD60A);
inline constexpr engine::Color kContrastRight = engine::Color::Hex(0x00591F);
inline constexpr engine::Color kContrastSlot = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kContrastSlotLine = engine::Color::Hex(0x000000);
inline constexpr engine::Color kContrastWrong = engine::Color::Hex(0xFF3B30);

inline constexpr float kRadius = 24.f;
inline constexpr float kMargin = 32.f;
inline constexpr float kBodyFont = 44.f;
inline constexpr float kTitleFont = 64.f;
inline constexpr float kLetterFont = 80.f;
// The smallest size a best-fit caption shrinks to.
inline constexpr float kMinFont = 32.f;
inline constexpr float kMinTapTarget = 120.f;

// The soft shadows of panels, buttons and tiles.
inline constexpr float kPanelShadowSoftness = 22.f;
inline constexpr engine::Color kPanelShadow{0.1f, 0.08f, 0.3f, 0.2f};
inline constexpr engine::Color kTileShadow{0.1f, 0.08f, 0.3f, 0.16f};

} // namespace theme
