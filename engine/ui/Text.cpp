#include "engine/ui/Text.h"

#include "engine/core/Utf.h"

namespace engine {

void Text::SetBestFit(bool on, float minFontSize) {
    bestFit_ = on;
    minFontSize_ = minFontSize > 0.f ? minFontSize : 1.f;
}

std::u16string Text::DisplayText() const { return upperCase_ ? ToUpperSimple(text_) : text_; }

} // namespace engine
