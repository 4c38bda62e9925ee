#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Category;

// The offer dialog of a locked category: it slides up into view and back down. So far it only
// carries the category offered and its title and caption slots; the offer itself is not built yet.
class DialogWindow : public engine::Component {
public:
    // Seconds per slide.
    static constexpr float SPEED_ANIMATON = 0.34f;
    // The local y of the open dialog, and of the dialog at rest.
    static constexpr float MOVE_Y_COEF_CATEGORY_DETAILS = 100.f;
    static constexpr float HIDDEN_Y = -1700.f;

    // The title and button caption slots, one per locked category; hidden at rest.
    std::vector<engine::Ref<engine::Text>> DialogTitle = {};
    std::vector<engine::Ref<engine::Text>> Textinput = {};

    const std::shared_ptr<Category>& CurrentCategory() const { return _currentCategory; }
    void CurrentCategory(std::shared_ptr<Category> category) { _currentCategory = std::move(category); }

    // Slides the dialog open.
    void ShowAnimForDialog();
    // Slides the dialog out; `callback` (may be empty) runs when it is out.
    void HideAnimForPopup(std::function<void()> callback = nullptr);

    std::string TypeName() const override { return "DialogWindow"; }

private:
    std::shared_ptr<Category> _currentCategory = nullptr;
};
