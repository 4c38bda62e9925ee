#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/categories/CategoryGOController.h"

namespace engine {
class GameObject;
}
class Category;

// One list of category tiles (the opened ones, or the locked ones): it makes a tile per category
// in its container, so that tile i of the list is child i of the container, and locks and unlocks
// the tiles' buttons.
class CategoryList : public engine::Component {
public:
    using CategoryVector = std::vector<std::shared_ptr<Category>>;

    // The list given to the last InteractableButtonOff.
    CategoryVector openCategoriesListSave = {};
    // The tile template; its root carries a CategoryGOController and a button.
    CategoryGOController::Template CategoryTemplate = nullptr;
    engine::Ref<engine::GameObject> ContainerCategories = nullptr;
    // The horizontal spacing of the grid that lays out the container.
    float Spacing = 0.f;
    // Whether the template's button takes taps, and so every tile made from it.
    bool CategoryTemplateInteractable = true;

    // Builds a tile for each category, in order, named "Category" + its Id.
    void UpdateCategories(const CategoryVector& c);
    // Complete tiles ("100%") stop taking taps.
    void CheckLevelPassed();
    // Removes the tile of every position holding the very record cc, and the position itself.
    CategoryVector DestroyFromClosedCategory(CategoryVector closeCategoriesList, const std::shared_ptr<Category>& cc);
    // A tile for c at the end of the container (a category just opened); it keeps the template's
    // name and is not counted among the list's tiles.
    void UpdateCategoryAfterBuy(const std::shared_ptr<Category>& c);
    // The first tiles, one per category of the list, ignore taps for one second.
    void InteractableButtonOff(const CategoryVector& openCategoriesList);
    void InteractableButtonOn();
    // Changes the template's button, and the tiles made from it: complete ones stay locked.
    void SetCategoryTemplateInteractable(bool interactable);

    // The i-th child of the container, tiles on their way out passed over; null when there is none.
    engine::GameObject* TileAt(size_t i) const;
    const CategoryVector& Categories() const { return _categories; }
    const std::vector<engine::Ref<CategoryGOController>>& Tiles() const { return _categoriesGOScript; }

    std::string TypeName() const override { return "CategoryList"; }

protected:
    void Start() override;

private:
    CategoryGOController* MakeTile(const std::shared_ptr<Category>& category);
    engine::Routine UnlockLater();
    static void SetTileInteractable(engine::GameObject* tile, bool interactable);

    CategoryVector _categories = {};
    std::vector<engine::Ref<CategoryGOController>> _categoriesGOScript = {};
};
