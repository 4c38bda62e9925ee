#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}

// Draws the local advertising service's advert over every scene: a full-screen layer that takes
// every tap beneath it, the advert's card with its countdown, and its close button. It sits on the
// kept object and keeps that object above the scene's own objects while an advert shows.
class LocalAdOverlay : public engine::Component {
public:
    // Seconds left on a countdown as the overlay writes them ("5 s", then "4 s" ...).
    static std::u16string CountdownText(double secondsLeft);

    std::string TypeName() const override { return "LocalAdOverlay"; }

    void ClickClose();
    void ClickLearnMore();

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Refresh();

    engine::Ref<engine::GameObject> _layer{};
    engine::Ref<engine::Text> _title{};
    engine::Ref<engine::Text> _countdown{};
    engine::Ref<engine::Button> _close{};
    engine::Ref<engine::GameObject> _learnMore{};
    uint64_t _serial = 0;
};
