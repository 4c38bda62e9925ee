#pragma once

namespace engine {
class GameObject;
class Transform;
}

// The badges of the locked offers, each a pill at a tile's upper right corner, in a colour of its
// own and with its word ("Free", "Sale", "Hit"). Each builds one copy on the tile it is given.
engine::GameObject* BuildFreeCategoryBadge(engine::Transform* tile);
engine::GameObject* BuildCategoryWithDiscountBadge(engine::Transform* tile);
engine::GameObject* BuildHitOfferBadge(engine::Transform* tile);
