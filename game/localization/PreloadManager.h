#pragma once
#include <memory>
#include <string>
#include <string_view>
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

    // The one rule for the logo, which the initial screen's controller follows too: 1 or 0, by the
    // device's language until the first-start key is stored, by `chosenLanguage` afterwards.
    static size_t LogoIndex(std::u16string_view chosenLanguage);

    std::string TypeName() const override { return "PreloadManager"; }

protected:
    void Start() override;

private:
    void CheckSystemLanguageForLogo();

    std::u16string lang = u"";
    engine::Ref<DataManager> dataManager = nullptr;
};
