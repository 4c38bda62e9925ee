/*
 * Draws one cell of the answer row and turns a press on it into a request to the row to remove the
 * letter. Storing a letter sets text, colour and background together, and the other methods then
 * repaint or switch off parts of that picture. The wrong-word mark is kept as the outline on the
 * background image, with no flag beside it, so it goes when a letter is stored or the text takes
 * another colour.
 */
#include "game/level/CellOfWord.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/WordLettersCntrl.h"
#include "game/shell/RequireWired.h"

void CellOfWord::Start() {
    // The lookup comes before the check, so an image found on the object counts as wired.
    if (!myImageComponent) myImageComponent = GetComponent<engine::Image>();
    RequireWired(*this, {{"myImageComponent", bool(myImageComponent)},
                         {"TextForLetter", bool(TextForLetter)},
                         {"EmptyBlock", bool(EmptyBlock)},
                         {"BlockWithLetter", bool(BlockWithLetter)},
                         {"BlockWithLockedLetter", bool(BlockWithLockedLetter)},
                         {"RightWordBackground", bool(RightWordBackground)},
                         {"WrongWordBackground", bool(WrongWordBackground)}});
    Row();
}

WordLettersCntrl* CellOfWord::Row() {
    // The search starts at the parent and a result is kept. A failed search leaves the reference
    // empty, so the next call tries again.
    if (!_wordLettersCntrl && gameObject() && gameObject()->parent())
        _wordLettersCntrl = gameObject()->parent()->GetComponentInParent<WordLettersCntrl>();
    return _wordLettersCntrl.get();
}

engine::Image* CellOfWord::Background() const {
    if (engine::Image* image = myImageComponent.get()) return image;
    return GetComponent<engine::Image>();
}

void CellOfWord::CurrentLetter(std::shared_ptr<DisplayingLetter> letter) {
    _currentLetter = std::move(letter);
    // Cleared first, so a cell refilled after a wrong word does not keep the ring.
    ShowWrongMark(false);
    engine::Text* text = TextForLetter.get();
    engine::Image* background = Background();
    if (_currentLetter) {
        if (text) {
            text->SetColor(engine::Color::White());
            text->SetText(std::u16string(1, _currentLetter->Character));
        }
        if (background) background->SetSprite(_currentLetter->IsLocked ? BlockWithLockedLetter : BlockWithLetter);
    } else {
        if (background) background->SetSprite(EmptyBlock);
        if (text) text->SetText(u"");
    }
}

bool CellOfWord::IsLetterLocked() const { return _currentLetter && _currentLetter->IsLocked; }

void CellOfWord::ClickOnLetter() {
    if (!_currentLetter || _currentLetter->IsLocked) return;
    // Even if the row empties this cell during the call, this copy keeps the record alive until
    // the call returns.
    const std::shared_ptr<DisplayingLetter> letter = _currentLetter;
    if (WordLettersCntrl* row = Row()) row->RemoveLetter(letter);
}

void CellOfWord::AnimateCellIfWrongWord(std::function<void()> actionOnComplete, float delay) {
    (void)delay;
    SetTextColor(WrongWordTextColor);
    ShowWrongMark(true);
    engine::Transform* t = transform();
    // Three turns of 0.25 s take 0.75 s before the action runs. The last one ends at 0 degrees, so
    // the cell is left upright.
    auto sequence = engine::Tweens::NewSequence()
                        ->Append(engine::Tweens::DOLocalRotate(t, ShakeDegrees, ShakeStepSeconds))
                        ->Append(engine::Tweens::DOLocalRotate(t, -ShakeDegrees, ShakeStepSeconds))
                        ->Append(engine::Tweens::DOLocalRotate(t, 0.f, ShakeStepSeconds));
    sequence->SetTarget(gameObject());
    if (actionOnComplete) sequence->OnComplete(std::move(actionOnComplete));
    _shake = sequence;
}

void CellOfWord::AnimateCellIfWrongWord() { AnimateCellIfWrongWord(nullptr, 0.f); }

void CellOfWord::SetWinLevelBackgound() {
    if (engine::Image* background = Background()) background->SetSprite(RightWordBackground);
}

void CellOfWord::SetWrongWordBackgound() {
    if (engine::Image* background = Background()) background->SetSprite(WrongWordBackground);
}

void CellOfWord::SetImageWithText() {
    if (engine::Image* background = Background()) background->SetSprite(BlockWithLetter);
}

void CellOfWord::DisableСlickabilityOfCell() { SetButtonOn(false); }

void CellOfWord::InclusionСlickabilityOfCell() { SetButtonOn(true); }

void CellOfWord::EnableClickableOfElement() { SetButtonOn(true); }

void CellOfWord::TurnOnClickable() {
    SetButtonOn(true);
    if (engine::Image* background = Background()) background->SetEnabled(true);
}

void CellOfWord::TurnOffClickable() { gameObject()->SetActive(false); }

void CellOfWord::SetTextColor(engine::Color color) {
    if (engine::Text* text = TextForLetter.get()) text->SetColor(color);
    // Back to white is the end of a wrong word for a locked letter.
    if (!(color == WrongWordTextColor)) ShowWrongMark(false);
}

bool CellOfWord::HasWrongMark() const {
    const engine::Image* background = Background();
    return background && background->outlineWidth() > 0.f;
}

void CellOfWord::ShowWrongMark(bool on) {
    // The colour is passed in both cases; a width of 0 is what takes the ring away and what
    // HasWrongMark reads as unmarked.
    if (engine::Image* background = Background()) background->SetOutline(on ? WrongMarkWidth : 0.f, WrongWordTextColor);
}

void CellOfWord::SetButtonOn(bool on) {
    // A cell without a button is left as it is.
    if (engine::Button* button = GetComponent<engine::Button>()) button->SetInteractable(on);
}
