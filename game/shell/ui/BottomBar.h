#pragma once
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}

// The row of actions under the letter pool: hint, rewarded hint and skip, each an icon over a
// caption, with room at the right end for the answer row's delete button.
//   BottomBar
//     HintButton, RewardedButton, SkipButton   (each: Icon, Label)
struct BottomBarOptions {
    float y = -790.f;
    bool hint = true;
    bool rewarded = true;
    // The caption key of the right-hand button ("skip"; the tutorial's ends the tutorial).
    const char16_t* skipKey = u"skip";
};

struct BottomBarParts {
    engine::GameObject* root = nullptr;
    engine::Button* hint = nullptr;
    engine::Button* rewarded = nullptr;
    engine::Button* skip = nullptr;
    engine::Text* skipText = nullptr;
};

BottomBarParts BuildBottomBar(engine::Transform* parent, const BottomBarOptions& options = {});
// Where the delete button goes, in the bar's parent's units: the centre of the free place at the
// bar's right end.
engine::Vec2 BottomBarDeletePlace(const BottomBarOptions& options = {});

// The size of the delete button that stands at the bar's right end.
inline constexpr float kDeleteButtonWidth = 140.f;
inline constexpr float kDeleteButtonHeight = 150.f;
