#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text widget: the text, its colour (the graphic's), size in canvas units and placement in the
// transform's rectangle. It takes no taps unless asked to.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}
    explicit Text(std::u16string text) : Graphic(false), text_(std::move(text)) {}

    const std::u16string& text() const { return text_; }
    void SetText(std::u16string text) { text_ = std::move(text); }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0.f ? size : 1.f; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // Shown in capitals; the text itself keeps its case.
    bool upperCase() const { return upperCase_; }
    void SetUpperCase(bool on) { upperCase_ = on; }
    // Break lines at the rectangle's width (otherwise one line that may overflow).
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Shrink the font, down to minFontSize, until the text fits the rectangle.
    bool bestFit() const { return bestFit_; }
    float minFontSize() const { return minFontSize_; }
    void SetBestFit(bool on, float minFontSize);

    // The text as drawn: in capitals when upperCase is set ("ß" as "ẞ").
    std::u16string DisplayText() const;

    // Every text's size is multiplied by this (larger text for players who need it), as far as the
    // text still fits its rectangle (a one-line rectangle grows with it, see FitHeightFactor); a
    // text never draws smaller than it would unscaled.
    static float Scale() { return scale_; }
    static void SetScale(float scale);
    // The size to draw at before fitting: fontSize times the scale.
    float ScaledFontSize() const { return fontSize_ * scale_; }
    // Whether the drawn size is fitted to the rectangle: best fit, or any scaled text.
    bool FitsRect() const { return bestFit_ || scale_ > 1.f; }
    // The smallest size fitting may shrink to.
    float FitFloor() const { return bestFit_ ? minFontSize_ : fontSize_; }
    // How much of a rectangle `height` tall a text may fill: a rectangle cut to one unscaled line
    // lends a scaled line the same share above and below (the text stays centred on its place);
    // taller ones hold their lines inside.
    float FitHeightFactor(float height) const { return scale_ > 1.f && height < 2.f * fontSize_ ? scale_ : 1.f; }

private:
    std::u16string text_;
    float fontSize_ = 40.f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bold_ = false;
    bool upperCase_ = false;
    bool wrap_ = true;
    bool bestFit_ = false;
    float minFontSize_ = 24.f;
    static inline float scale_ = 1.f;
};

} // namespace engine
