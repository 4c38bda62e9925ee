/*
 * Builds the tiles of a category list and switches their buttons on and off. Tiles are addressed
 * by position: TileAt(i) counts the container's children that are not being destroyed, and callers
 * pass category lists in the same order, so list and children must stay in step. MakeTile creates
 * each tile and gives it its category; a completed tile is kept locked whenever the others are
 * unlocked.
 */
#include "game/categories/CategoryList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/Category.h"
#include "game/shell/RequireWired.h"

namespace {
constexpr float kLockSeconds = 1.0f;
}

void CategoryList::Start() {
    RequireWired(*this, {{"CategoryTemplate", CategoryTemplate}, {"ContainerCategories", ContainerCategories}});
}

engine::GameObject* CategoryList::TileAt(size_t i) const {
    const engine::GameObject* container = ContainerCategories.get();
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        // A destroyed tile can remain among the children for a while. Skipping it lets positions
        // close up at once: after B of A, B, C is destroyed, TileAt(1) is C.
        if (!child || child->IsDestroyPending()) continue;
        if (i == 0) return child.get();
        --i;
    }
    return nullptr;
}

CategoryGOController* CategoryList::MakeTile(const std::shared_ptr<Category>& category) {
    engine::GameObject* container = ContainerCategories.get();
    if (!container || !CategoryTemplate) return nullptr;
    engine::GameObject* tile = engine::Engine::Require().Instantiate(CategoryTemplate, container->transform());
    if (!tile) return nullptr;
    // New tiles go to the end, so the positions of the existing ones do not change.
    tile->transform()->SetAsLastSibling();
    // A tile made while the list is locked starts locked as well; SetCategoryTemplateInteractable
    // keeps this flag for later tiles.
    if (!CategoryTemplateInteractable) SetTileInteractable(tile, false);
    auto* controller = tile->GetComponent<CategoryGOController>();
    if (controller) controller->CurrentCategory(category);
    return controller;
}

void CategoryList::UpdateCategories(const CategoryVector& c) {
    _categories = c;
    for (const auto& category : c) {
        CategoryGOController* tile = MakeTile(category);
        if (tile && category) tile->gameObject()->SetName("Category" + std::to_string(category->Id));
        // Kept even when missing, so that entry i stays the tile of category i.
        _categoriesGOScript.emplace_back(tile);
    }
}

void CategoryList::CheckLevelPassed() {
    for (const auto& ref : _categoriesGOScript)
        if (CategoryGOController* tile = ref.get())
            if (tile->IsComplete()) SetTileInteractable(tile->gameObject(), false);
}

// Returns the given list without cc and removes the matching tiles. Entry i of the list must
// belong to tile i, since the tile is found by position and not by its category.
CategoryList::CategoryVector CategoryList::DestroyFromClosedCategory(CategoryVector closeCategoriesList,
                                                                     const std::shared_ptr<Category>& cc) {
    // From the end, so that removing a position leaves the earlier positions and tiles in step.
    for (size_t i = closeCategoriesList.size(); i-- > 0;) {
        if (closeCategoriesList[i] != cc) continue;
        if (engine::GameObject* tile = TileAt(i)) {
            const auto* controller = tile->GetComponent<CategoryGOController>();
            // The script entry goes before the tile is destroyed, while the reference still leads
            // to the controller it is compared with.
            std::erase_if(_categoriesGOScript, [&](const auto& ref) { return ref.get() == controller; });
            engine::Object::Destroy(tile);
        }
        closeCategoriesList.erase(closeCategoriesList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The list's own copy is cleaned separately, as the parameter was passed by value.
    std::erase(_categories, cc);
    return closeCategoriesList;
}

void CategoryList::UpdateCategoryAfterBuy(const std::shared_ptr<Category>& c) { MakeTile(c); }

void CategoryList::InteractableButtonOff(const CategoryVector& openCategoriesList) {
    // Saved for InteractableButtonOn, which runs after the wait and uses its size to know how many
    // positions to unlock.
    openCategoriesListSave = openCategoriesList;
    for (size_t i = 0; i < openCategoriesList.size(); ++i) SetTileInteractable(TileAt(i), false);
    StartCoroutine(UnlockLater());
}

// Runs as a coroutine: the tiles stay locked for kLockSeconds while the game goes on.
engine::Routine CategoryList::UnlockLater() {
    co_await engine::Seconds(kLockSeconds);
    InteractableButtonOn();
}

void CategoryList::InteractableButtonOn() {
    for (size_t i = 0; i < openCategoriesListSave.size(); ++i) {
        engine::GameObject* tile = TileAt(i);
        const auto* controller = tile ? tile->GetComponent<CategoryGOController>() : nullptr;
        // The unlock must not reopen a tile that was locked for reaching "100%".
        if (controller && controller->IsComplete()) continue;
        SetTileInteractable(tile, true);
    }
}

void CategoryList::SetCategoryTemplateInteractable(bool interactable) {
    CategoryTemplateInteractable = interactable;
    // TileAt returns null past the last tile, which ends the loop; unlike the timed unlock, this
    // covers all tiles in the container.
    for (size_t i = 0; engine::GameObject* tile = TileAt(i); ++i) {
        const auto* controller = tile->GetComponent<CategoryGOController>();
        if (!controller) continue;
        SetTileInteractable(tile, interactable && !controller->IsComplete());
    }
}

void CategoryList::SetTileInteractable(engine::GameObject* tile, bool interactable) {
    // Accepting null lets callers pass TileAt(i) directly, even when the list is longer than the
    // row of tiles.
    if (!tile) return;
    if (auto* button = tile->GetComponent<engine::Button>()) button->SetInteractable(interactable);
}
