#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/localization/CallbackList.h"

namespace engine {
class Sprite;
}

// Only registers for language changes; the audio manager asks for translated clips itself.
class SoundLocalization : public engine::Component {
public:
    std::string TypeName() const override { return "SoundLocalization"; }

    void Initialize();
    void OnChangeLocalization() {}
    void LocalizeImage() {}
    void SetSpriteToImage(std::shared_ptr<engine::Sprite>) {}

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    CallbackList::Id _handler = CallbackList::kNoId;
};
