#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}
class DataManager;

// Picks the logo by language group: [1] for Russian, Ukrainian and Belarusian, [0] for the rest.
// Before the first start has finished the device's language decides, afterwards the chosen one.
class PreloadManager : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> LogoLocal = {};
    engine::Ref<engine::Image> Logo = nullptr;

    std::string TypeName() const override { return "PreloadManager"; }

protected:
    void Start() override;

private:
    void CheckSystemLanguageForLogo();

    std::u16string lang = u"";
    engine::Ref<DataManager> dataManager = nullptr;
};
