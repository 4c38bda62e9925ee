#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The category-selection scene's controller. Only what the level play reaches at the end of the
// tutorial exists so far: the objects it switches and the two operations it calls, which do
// nothing yet.
class GameControllerStartScene : public engine::Component {
public:
    engine::Ref<engine::GameObject> MainCategoryPanel = nullptr;
    engine::Ref<engine::GameObject> TutorialCanvas = nullptr;
    // The scene's dimming layer under the open pop-up.
    engine::Ref<engine::GameObject> FadePanelMain = nullptr;
    // The container of the opened category tiles; the guide cursor points at its first tile.
    engine::Ref<engine::GameObject> OpenedContainerCategory = nullptr;

    // Brings back the categories the tutorial had hidden.
    void EnableUnnecessaryCategories() {}
    // Makes the buttons the tutorial had disabled tappable again.
    void EnableInactiveButtons() {}

    std::string TypeName() const override { return "GameControllerStartScene"; }
};
