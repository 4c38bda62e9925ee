/*
 * Copies the level number to the title and to the bar's target on every frame, so a number set at
 * any time reaches both with the next Update.
 */
#include "game/categories/ProgressCntrl.h"

#include "engine/core/Utf.h"
#include "engine/ui/Text.h"
#include "game/categories/Progress.h"
#include "game/shell/RequireWired.h"

void ProgressCntrl::Start() { RequireWired(*this, {{"_titleLevel", _titleLevel}, {"_progressBar", _progressBar}}); }

void ProgressCntrl::Update() {
    if (engine::Text* title = _titleLevel.get()) {
        std::u16string number = engine::Utf8To16(std::to_string(_currentlevelNumber));
        // Comparing first spares the text a new assignment on frames where the number is
        // unchanged.
        if (title->text() != number) title->SetText(std::move(number));
    }
    if (Progress* bar = _progressBar.get()) bar->SetCurrentLevel(_currentlevelNumber);
}
