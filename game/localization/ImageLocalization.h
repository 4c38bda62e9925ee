#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/CallbackList.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

// Replaces the picture of its object's image by the current language's picture of the same name
// ("Localization/Images/<language>/<name>"), at start and on every language change.
class ImageLocalization : public engine::Component {
public:
    std::string TypeName() const override { return "ImageLocalization"; }

    // Registers for language changes (once), remembers the image and its picture's name, localises.
    void Initialize();
    // A language without that picture leaves the image as it is.
    void LocalizeImage();
    void SetSpriteToImage(std::shared_ptr<engine::Sprite> sprite);
    void OnChangeLocalization() { LocalizeImage(); }

    const std::u16string& Name() const { return _name; }

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> _image = nullptr;
    // The file name (no folders) of the picture shown at start; empty when it showed none, and then
    // nothing is ever looked up.
    std::u16string _name = {};
    CallbackList::Id _handler = CallbackList::kNoId;
};
