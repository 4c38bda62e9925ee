#pragma once
#include <memory>
#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
}

// The first start's screen over the whole canvas: the game's logo, a line about the game and the
// play button, which pulses gently while its animator's "Pulse" is on.
//   <name>
//     Background        takes the taps that would reach the screens below
//     Logo
//     Tagline
//     PlayButton        (Animator)
struct InitialScreenOptions {
    std::string name = "PanelInitialScreen";
    // Shown until the controller picks the logo of the device's language group.
    std::shared_ptr<engine::Sprite> logo = nullptr;
};

struct InitialScreenParts {
    engine::GameObject* root = nullptr;
    engine::Image* logo = nullptr;
    engine::Button* play = nullptr;
    engine::Animator* playAnimation = nullptr;
};

InitialScreenParts BuildInitialScreen(engine::Transform* parent, const InitialScreenOptions& options = {});

// The play button's animator parameter.
inline constexpr const char* kPlayPulse = "Pulse";
