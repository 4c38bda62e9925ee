#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/level/ImageManager.h"

class TutorialController;

// The tutorial picture: every tap first moves the tutorial on, then opens a mask as usual.
class ImageManagerTutorial : public ImageManager {
public:
    engine::Ref<::TutorialController> TutorialController = nullptr;

    void OnPointerClick(const engine::PointerEventData& eventData) override;

    std::string TypeName() const override { return "ImageManagerTutorial"; }
};
