#include "game/localization/ImageLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/localization/LocalizationManager.h"

void ImageLocalization::Initialize() {
    if (_handler == CallbackList::kNoId)
        // Through a reference that reads null once this component is gone, so a handler left
        // behind (Initialize called on an object that never became active) cannot reach freed memory.
        _handler = LocalizationManager::OnChangeLocalization.Add([self = engine::Ref<ImageLocalization>(this)] {
            if (ImageLocalization* live = self.get()) live->OnChangeLocalization();
        });
    _image = GetComponent<engine::Image>();
    _name.clear();
    if (engine::Image* image = _image.get(); image && image->sprite()) {
        // A loaded sprite is named by its resource path; the language folders hold the file name.
        const std::string& spriteName = image->sprite()->name();
        const size_t slash = spriteName.find_last_of('/');
        _name = engine::Utf8To16(slash == std::string::npos ? spriteName : spriteName.substr(slash + 1));
    }
    LocalizeImage();
}

void ImageLocalization::OnDestroy() {
    LocalizationManager::OnChangeLocalization.Remove(_handler);
    _handler = CallbackList::kNoId;
}

void ImageLocalization::LocalizeImage() {
    // Without a manager object there is nobody to ask; the image keeps its picture.
    if (!LocalizationManager::I()) return;
    SetSpriteToImage(LocalizationManager::GetSprite(_name));
}

void ImageLocalization::SetSpriteToImage(std::shared_ptr<engine::Sprite> sprite) {
    if (!sprite) return;
    if (engine::Image* image = _image.get()) image->SetSprite(std::move(sprite));
}
