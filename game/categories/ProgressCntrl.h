#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Progress;

// The completion number of the details panel: shows it and hands it to the bar as its target.
class ProgressCntrl : public engine::Component {
public:
    int _currentlevelNumber = 0;
    engine::Ref<engine::Text> _titleLevel = nullptr;
    // The same bar the details panel animates.
    engine::Ref<Progress> _progressBar = nullptr;

    // The tapped tile's count of solved levels.
    void SetCurrentLevelNumber(int levelNumber) { _currentlevelNumber = levelNumber; }

    std::string TypeName() const override { return "ProgressCntrl"; }

protected:
    void Start() override;
    void Update() override;
};
