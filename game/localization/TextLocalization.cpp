#include "game/localization/TextLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Utf.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"

void TextLocalization::Key(std::u16string key) {
    _key = std::move(key);
    // Scene content sets keys before the localisation manager has loaded a table; showing the
    // marker then would leave the caption red for good. The first frame localises it anyway.
    if (awoken()) Localize();
}

void TextLocalization::Initialize() {
    if (_handler == CallbackList::kNoId)
        // Through a reference that reads null once this component is gone, so a handler left
        // behind (Initialize called on an object that never became active) cannot reach freed memory.
        _handler = LocalizationManager::OnChangeLocalization.Add([self = engine::Ref<TextLocalization>(this)] {
            if (TextLocalization* live = self.get()) live->OnChangeLocalization();
        });
    FindOutputs();
    Localize();
}

void TextLocalization::OnDestroy() {
    LocalizationManager::OnChangeLocalization.Remove(_handler);
    _handler = CallbackList::kNoId;
}

void TextLocalization::FindOutputs() { UiText = GetComponent<engine::Text>(); }

bool TextLocalization::IsHasOutputHelper() {
    FindOutputs();
    return UiText.get() != nullptr;
}

void TextLocalization::Localize() { SetTextValue(ReplaceParams(LocalizationManager::GetTextByKey(_key))); }

std::u16string TextLocalization::ReplaceParams(std::u16string text) const {
    for (size_t i = 0; i < ParamsForReplace.size(); ++i) {
        const std::u16string token = u"{" + std::u16string(engine::Utf8To16(std::to_string(i))) + u"}";
        const std::u16string& value = ParamsForReplace[i];
        // Scanning on after each inserted value, so a value holding its own token cannot loop.
        for (size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
    }
    return text;
}

std::u16string TextLocalization::ParceText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out.push_back(u'\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void TextLocalization::SetTextValue(std::u16string_view value) {
    // A key set before the first frame shows at once instead of waiting for Start.
    if (!UiText) FindOutputs();
    const std::u16string text = ParceText(value);
    engine::Text* output = UiText.get();
    if (output) output->SetText(text);
    const bool marker =
        text == LocalizationManager::EmptyKeyText || text == LocalizationManager::ErrorKeyTextFor(_key);
    // Once red, an output stays red: a found text does not restore the colour.
    if (marker && !UseDefaultLanguage && output) output->SetColor(engine::Color::Red());
}
