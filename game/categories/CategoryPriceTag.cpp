/*
 * Decides once, when the tile starts, whether a price is shown, and sets the text and its row to
 * match.
 */
#include "game/categories/CategoryPriceTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryGOController.h"
#include "game/data/Category.h"

void CategoryPriceTag::Start() {
    const auto* tile = GetComponent<CategoryGOController>();
    const Category* category = tile ? tile->CurrentCategory().get() : nullptr;
    // The null test comes first because the later ones dereference the category; a price of 0
    // hides the row in any state.
    const bool shown = category && category->CategoryState != ConstantsManager::StateOfCategories::OPENED &&
                       category->CategoryState != ConstantsManager::StateOfCategories::FREE && category->Price > 0;
    if (engine::Text* text = PriceText.get())
        text->SetText(shown ? engine::Utf8To16(std::to_string(category->Price)) : std::u16string());
    if (engine::GameObject* row = PriceRow.get()) row->SetActive(shown);
}
