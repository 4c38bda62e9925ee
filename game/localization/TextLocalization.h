#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/CallbackList.h"

namespace engine {
class Text;
}

// Shows the text of a localisation key, with numbered parameters filled in, on the text widget of
// its object, and follows every language change until it is destroyed.
class TextLocalization : public engine::Component {
public:
    // When set, a marker text ("[EMPTY]", "[ERROR KEY ...]") keeps the widget's colour instead of red.
    bool UseDefaultLanguage = false;
    // The values for "{0}", "{1}", ...; changes show with the next Localize().
    std::vector<std::u16string> ParamsForReplace = {};
    // The text widget of this object (every text output of the engine is this one widget type).
    engine::Ref<engine::Text> UiText = nullptr;

    const std::u16string& Key() const { return _key; }
    // Stores the key and shows its text at once.
    void Key(std::u16string key);

    // Registers for language changes (once), finds the text widget and shows the text.
    void Initialize();
    void Localize();
    // Fills "{0}", "{1}", ... in order; a later step also fills what an earlier value brought in.
    std::u16string ReplaceParams(std::u16string textToLocalize) const;
    // Whether the object carries a text widget; remembers it in UiText.
    bool IsHasOutputHelper();

    // Backslash followed by n becomes a line feed.
    static std::u16string ParceText(std::u16string_view text);
    void SetTextValue(std::u16string_view text);
    void OnChangeLocalization() { Localize(); }

    std::string TypeName() const override { return "TextLocalization"; }

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    void FindOutputs();

    std::u16string _key = {};
    CallbackList::Id _handler = CallbackList::kNoId;
};
