#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
}
class Category;
class DataManager;
class GameControllerStartScene;
class Progress;
class TextLocalization;

// The details panel of an opened category: it slides in from the right with the category's
// picture, title and completion bar, and carries the button that starts play. The start-scene
// controller decides when it slides and which category it shows.
class ProgressCategoryCntrl : public engine::Component {
public:
    // Seconds per slide.
    static constexpr float SPEED_ANIMATON = 0.5f;
    // Local x of the shown panel, and of the panel at rest, off-screen to the right.
    static constexpr float MOVE_X_COEF_CATEGORY_DETAILS = 0.f;
    static constexpr float HIDDEN_X = 1400.f;

    engine::Ref<::GameControllerStartScene> GameControllerStartScene = nullptr;
    engine::Ref<::Progress> Progress = nullptr;
    engine::Ref<engine::Image> FullImageCategory = nullptr;
    // Carries a TextLocalization.
    engine::Ref<engine::Text> TitleCategory = nullptr;
    // The one on TitleCategory's object, taken on the first frame.
    engine::Ref<::TextLocalization> TextLocalization = nullptr;
    engine::Ref<DataManager> dataManager = nullptr;

    // The category shown; none while the panel is out.
    const std::shared_ptr<Category>& CurrentCategory() const { return _currentCategory; }
    void CurrentCategory(std::shared_ptr<Category> category) { _currentCategory = std::move(category); }

    // Fills the panel for CurrentCategory and slides it in; the bar fills once it has arrived.
    void ShowWithAnim();
    void HideWithAnim();
    // Empties the bar and slides the panel out; `callback` runs when it is out.
    void HideWithAnim(std::function<void()> callback);
    void StartAnimationOfProgress();
    // The start button: plays the category once the tutorial is done.
    void ClickStartGame();

    std::string TypeName() const override { return "ProgressCategoryCntrl"; }

protected:
    void Start() override;

private:
    // Replaces the running slide: the panel follows the last request, and a slide that was
    // overtaken runs no completion (no bar filling behind a panel on its way out).
    void Slide(float x, std::function<void()> whenDone);
    void ResetBar();
    void FindTitleLocalization();
    DataManager* Data() const;

    std::shared_ptr<Category> _currentCategory = nullptr;
    engine::TweenPtr _slide = nullptr;
};
