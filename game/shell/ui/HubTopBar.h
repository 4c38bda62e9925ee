#pragma once

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}

// The category screen's top bar: the settings button on the left, the back button in the same
// place (hidden until a details panel is shown), and the coin balance with the plus button on the
// right.
//   TopBar
//     SettingsButton, BackButtonLb
//     Coins/Icon, Coins/CoinsForCategoryScreen
//     PlusButton
struct HubTopBarOptions {
    float y = 800.f;
};

struct HubTopBarParts {
    engine::GameObject* root = nullptr;
    engine::Button* settings = nullptr;
    engine::Button* back = nullptr;
    engine::Text* balance = nullptr;
    engine::Button* plus = nullptr;
};

HubTopBarParts BuildHubTopBar(engine::Transform* parent, const HubTopBarOptions& options = {});
