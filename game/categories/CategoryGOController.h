#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/CallbackList.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}
class Category;
class CategoryTranslatableField;
class DataManager;
class GameControllerStartScene;
class TextLocalization;

// One category tile: the category's picture, its title in the player's language, its completion
// and, for a locked offer, a badge. Its tap opens the details (opened categories), the offer
// dialog (locked ones) or, before the tutorial is done, the tutorial.
//
// The list sets CurrentCategory right after making the tile, before the tile's first frame. The
// tile's object carries the button whose tap runs ButtonClickData (bound by the template).
class CategoryGOController : public engine::Component {
public:
    // Builds a copy of a template under the given parent and returns its root object.
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;

    // Carries a TextLocalization.
    engine::Ref<engine::Text> Title = nullptr;
    // May be absent: then no percentage, and the tile is never locked as complete.
    engine::Ref<engine::Text> Percents = nullptr;
    engine::Ref<engine::Image> Icon = nullptr;
    // Badges of the locked offers.
    Template HitOffer = nullptr;
    Template FreeCategory = nullptr;
    Template CategoryWithDiscount = nullptr;
    // The one on Title's object, taken when the tile is created.
    engine::Ref<::TextLocalization> TextLocalization = nullptr;
    // Found by the tag "GameController" when the tile is created, unless set before.
    engine::Ref<GameControllerStartScene> _gameControllerStartScene = nullptr;
    // The name entry the tile shows (see CategoryNameKeys::EntryFor).
    std::shared_ptr<const CategoryTranslatableField> _categoryTranslatableField = nullptr;
    engine::Ref<DataManager> dataManager = nullptr;

    const std::shared_ptr<Category>& CurrentCategory() const { return _currentCategory; }
    void CurrentCategory(std::shared_ptr<Category> category) { _currentCategory = std::move(category); }

    // The badge of the category's state and the completion percentage.
    void ShowCategory();
    // The tile's tap.
    void ButtonClickData();
    // The tap outside the tutorial.
    void ClickData();

    // Percents exists and reads "100%".
    bool IsComplete() const;
    // The badge made by ShowCategory; null for opened and default categories.
    engine::GameObject* Badge() const;

    // Where the opened list's container goes so that a tapped tile is in view, from the values
    // before the move: c the container's anchored x, t the tile's anchored x in it, w the tile's
    // width, s the grid's spacing, k the tile's index and R the screen's reference width. Returns c
    // when the tile is in view.
    static float ScrollContainerX(float c, float t, float w, float s, int k, float R);

    std::string TypeName() const override { return "CategoryGOController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FindGameCntrl();
    void CheckFieldName();
    void ShutdownCategoryAfterPassing();
    void DisablingUnnecessaryCategories();
    void PassingPercentage();
    void OnChangeLocalization() { CheckFieldName(); }

    // The tile's number: solved levels, the tutorial level not counted.
    int SolvedLevels(bool forTheBar) const;
    void ScrollIntoView();
    void MoveArrow(engine::GameObject* arrow);
    bool TutorialDone() const;
    DataManager* Data() const;

    std::shared_ptr<Category> _currentCategory = nullptr;
    engine::Ref<engine::GameObject> _badge = nullptr;
    CallbackList::Id _languageHandler = CallbackList::kNoId;
};
