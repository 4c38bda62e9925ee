#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}

// The price on a locked tile: the category's price in coins, read from the tile's
// CategoryGOController on the tile's first frame. Opened and free categories show none (a free
// category's badge says it; it costs 0 coins).
class CategoryPriceTag : public engine::Component {
public:
    // The coin and the number together; hidden when there is no price to show.
    engine::Ref<engine::GameObject> PriceRow = nullptr;
    engine::Ref<engine::Text> PriceText = nullptr;

    std::string TypeName() const override { return "CategoryPriceTag"; }

protected:
    void Start() override;
};
