#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}
class DataManager;
class Language;
class LanguageBlockCntrl;

// One entry of the language list: the language's flag and English name; its tap chooses it.
class LanguageCntrl : public engine::Component {
public:
    static constexpr const char* BLOCK_TAG = "LanguageBlockParent";

    engine::Ref<engine::Image> Icon = nullptr;
    engine::Ref<engine::Text> Text = nullptr;

    const std::shared_ptr<Language>& CurLanguage() const { return _curLanguage; }
    void CurLanguage(std::shared_ptr<Language> language);
    // The entry's tap: makes its language the game's language.
    void ChangeLanguage();

    std::string TypeName() const override { return "LanguageCntrl"; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<LanguageBlockCntrl> _languageBlockCntrl = nullptr;
    std::shared_ptr<Language> _curLanguage = nullptr;
    engine::Ref<DataManager> dataManager = nullptr;
};
