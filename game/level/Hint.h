#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

// One icon of the picture's row of openings: it shows HintEnabled while its opening is still
// available and HintDisabled once it is used, on the image widget of its object.
class Hint : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> HintEnabled = nullptr;
    std::shared_ptr<engine::Sprite> HintDisabled = nullptr;

    bool IsOn() const { return _isOn; }
    // Stores the state and shows its picture.
    void IsOn(bool on);

    std::string TypeName() const override { return "Hint"; }

protected:
    void Start() override { ShowState(); }

private:
    void ShowState();

    bool _isOn = false;
};
