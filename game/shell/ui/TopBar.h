#pragma once

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}

// The bar along the top of a screen: a back button on the left and the coin balance on the right.
//   TopBar
//     BackButton        (when asked for)
//     Coins             a button showing the balance (when asked for)
//       Icon, CoinsText
struct TopBarOptions {
    bool back = true;
    bool coins = true;
    float y = 810.f;
};

struct TopBarParts {
    engine::GameObject* root = nullptr;
    engine::Button* back = nullptr;
    engine::Button* coins = nullptr;
    engine::Text* balance = nullptr;
};

TopBarParts BuildTopBar(engine::Transform* parent, const TopBarOptions& options = {});
