#pragma once
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}

// A category tile: a white card with the category's picture large at the top and its name below;
// an opened tile adds its completion ("37%"), a locked one darkens the picture under a lock and
// shows its price with a coin. The badge of an offer goes on top (CategoryBadges.h).
//   CategoryTile        the card and its button
//     Icon              the category picture (rounded)
//     Veil, Lock        locked tiles only: the darker veil and the lock over the picture
//     Title             the name
//     Percents          opened tiles only
//     Price/Coin, Price/PriceText   locked tiles only
struct CategoryTileOptions {
    engine::Vec2 size{400.f, 520.f};
    bool locked = false;
};

struct CategoryTileParts {
    engine::GameObject* root = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* percents = nullptr;
    engine::GameObject* price = nullptr;
    engine::Text* priceText = nullptr;
};

CategoryTileParts BuildCategoryTile(engine::Transform* parent, const CategoryTileOptions& options = {});
