#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Bar;
class Text;
}

// The loading scene's bar and percentage while the category-selection scene loads in the
// background; the new scene replaces this one when it is ready.
class ProgressScene : public engine::Component {
public:
    static constexpr int NEXT_SCENE = 1;

    engine::Ref<engine::Bar> Scrollbar = nullptr;
    engine::Ref<engine::Text> LoadingText = nullptr;

    // The percentage shown for a load progress: the nearest whole number of progress / 0.9.
    static std::u16string PercentText(float progress);

    std::string TypeName() const override { return "ProgressScene"; }

protected:
    void Start() override;

private:
    engine::Routine AsyncLoad();
};
