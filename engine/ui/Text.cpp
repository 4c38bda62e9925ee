#include "engine/ui/Text.h"

#include "engine/core/Utf.h"

namespace engine {

void Text::SetBestFit(bool on, float minFontSize) {
    bestFit_ = on;
    minFontSize_ = minFontSize > 0.f ? minFontSize : 1.f;
}

void Text::SetScale(float scale) { scale_ = scale >= 1.f && scale <= 3.f ? scale : 1.f; }

std::u16string Text::DisplayText() const {
    if (!upperCase_) return text_;
    std::u16string shown = ToUpperSimple(text_);
    // Simple case mapping leaves "ß" small; in a row of capitals it is drawn as its capital, "ẞ".
    for (char16_t& c : shown)
        if (c == u'ß') c = u'ẞ';
    return shown;
}

} // namespace engine
