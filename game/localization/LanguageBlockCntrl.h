#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Sprite;
}
class BlockWithManyLanguagesCntrl;
class ClickInterceptorBehavior;
class DataManager;
class Language;

// The settings' language block: shows the chosen language (its English name and flag); a tap
// opens the list of every language on offer, with a tap catcher behind it.
class LanguageBlockCntrl : public engine::Component {
public:
    static constexpr std::u16string_view ICON_FOLDER = u"Images/LanguagesIcons/";

    // The block: a text among its children shows the name, its child "Icon" the flag.
    engine::Ref<engine::GameObject> BlockWithOneLanguage = nullptr;
    engine::Ref<BlockWithManyLanguagesCntrl> ManyLanguagesCntrl = nullptr;
    engine::Ref<ClickInterceptorBehavior> ClickInterceptor = nullptr;

    // The block's tap: the list opens over the tap catcher.
    void ClickOnBlockOneLanguage();
    // Shows the language in the block, and saves the game.
    void SetOneLanguage(const std::shared_ptr<Language>& language);
    // Makes it the game's language: every localised text follows; the choice is stored and saved.
    void SaveLanguage(const std::shared_ptr<Language>& language);
    // Hides the list and its tap catcher. Also the tap catcher's own tap: closing the list leaves
    // every board as it was.
    void HideLanguageList();

    // The flag picture of a language; null when there is none.
    static std::shared_ptr<engine::Sprite> LoadIcon(std::u16string_view fullIconName);

    std::string TypeName() const override { return "LanguageBlockCntrl"; }

protected:
    void Start() override;

private:
    void CheckStartLanguage();
    DataManager* Data() const;

    std::vector<std::shared_ptr<Language>> _languages = {};
    engine::Ref<DataManager> dataManager = nullptr;
};
