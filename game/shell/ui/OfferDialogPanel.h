#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}

// The offer dialog of a locked category: a white card with the category's picture, its title, a
// line about what it holds, the buy button and a close button. The ten title slots lie on one
// place and the ten caption slots on the buy button, all hidden: the dialog shows the slot of the
// category offered. The card rests at `at`, below the screen.
//   <name>
//     DialogFullImg                   the category's picture
//     DialogTitle0 .. DialogTitle9    title slots (text with a TextLocalization)
//     Message
//     BuyButton
//       IconCoinOnButton
//       Textinput0 .. Textinput9      caption slots (text with a TextLocalization)
//     CloseButton
struct OfferDialogOptions {
    engine::Vec2 size{920.f, 900.f};
    engine::Vec2 at{0.f, -1700.f};
};

struct OfferDialogParts {
    static constexpr size_t kSlots = 10;

    engine::GameObject* root = nullptr;
    engine::Image* picture = nullptr;
    std::array<engine::Text*, kSlots> titles{};
    std::array<engine::Text*, kSlots> captions{};
    engine::GameObject* coinIcon = nullptr;
    engine::Button* buy = nullptr;
    engine::Button* close = nullptr;
};

OfferDialogParts BuildOfferDialog(engine::Transform* parent, const char* name, const OfferDialogOptions& options = {});
