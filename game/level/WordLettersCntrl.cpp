/*
 * Runs the row of answer cells: takes letters in, gives them back and has a full row checked.
 * _cellList holds the cells of the current word and a letter's CellIndexWordContainer is its
 * position there, so SetNumberOfLetters must run before letters are placed. AddLetter fills the
 * first empty cell and then passes a full row to the GameController, with which the row is
 * registered for both outcomes. LevelCompleted freezes the row, while WrongWord shakes it and
 * clears the unlocked letters after a delay.
 */
#include "game/level/WordLettersCntrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSettings.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/CellOfWord.h"
#include "game/level/GameController.h"
#include "game/level/PoolController.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/TutorialController.h"

void WordLettersCntrl::StartForWordLettersCntrl() {
    RequireWired(*this, {{"gameController", bool(gameController)},
                         {"DeleteButton", bool(DeleteButton)},
                         {"WordLetters", !WordLetters.empty()}});
    if (GameController* game = gameController.get()) {
        game->RegisterLevelCompletedListener(this);
        game->RegisterWrongWordListener(this);
    }
}

// Gives null for a slot past the end, a missing object or an object without a CellOfWord, so
// callers test only the result.
CellOfWord* WordLettersCntrl::CellAt(size_t slot) const {
    if (slot >= WordLetters.size()) return nullptr;
    engine::GameObject* object = WordLetters[slot].get();
    return object ? object->GetComponent<CellOfWord>() : nullptr;
}

void WordLettersCntrl::SetNumberOfLetters(int targetNumberOfElementsInWinWord) {
    const GameController* game = gameController.get();
    // A negative count is raised to 0 before the cast, which would otherwise make it enormous, and
    // the row cannot use more slots than it has.
    const size_t slots = std::min(static_cast<size_t>(std::max(targetNumberOfElementsInWinWord, 0)), WordLetters.size());
    // Without a level controller the length is 0 and the row has no cells in use. A word longer
    // than the slots is cut to them.
    const size_t length = std::min(game ? game->GetWinWord().size() : size_t{0}, slots);

    _cellList.clear();
    // A slot without a cell is kept as an empty reference, so that index i still means slot i.
    for (size_t i = 0; i < length; ++i) _cellList.emplace_back(CellAt(i));

    const double half = static_cast<double>(targetNumberOfElementsInWinWord) / 2.0;
    const size_t first = static_cast<size_t>(std::ceil(half) - std::floor(half));
    if (length % 2 == 0)
        for (size_t s = 0; s < slots; ++s)
            if (engine::GameObject* cell = WordLetters[s].get())
                if (auto* element = cell->GetComponent<engine::LayoutElement>())
                    element->SetLayoutPriority(static_cast<int>(s) + 1);
    for (size_t s = 0; s < slots; ++s) {
        CellOfWord* cell = CellAt(s);
        if (!cell) continue;
        if (s >= first && s < first + length) cell->TurnOnClickable();
        else cell->TurnOffClickable();
    }
}

// A null letter, or one that finds no empty cell, is not placed, but the check for a full row runs
// all the same.
void WordLettersCntrl::AddLetter(const std::shared_ptr<DisplayingLetter>& l) {
    for (size_t i = 0; i < _cellList.size() && l; ++i) {
        CellOfWord* cell = _cellList[i].get();
        if (!cell || cell->CurrentLetter()) continue;
        // RemoveLetter later uses this index to find the cell again.
        l->CellIndexWordContainer = static_cast<int>(i);
        cell->CurrentLetter(l);
        break;
    }
    CheckIfAllCellsFull();
}

// Puts letters back by their stored index. If two claim the same cell, the later one in the list
// stays. Unlike AddLetter, this does not check for a full row.
void WordLettersCntrl::SetLetters(const LetterList& lettersInWordContainer) {
    for (size_t i = 0; i < _cellList.size(); ++i) {
        CellOfWord* cell = _cellList[i].get();
        if (!cell) continue;
        for (const auto& letter : lettersInWordContainer)
            if (letter && letter->CellIndexWordContainer == static_cast<int>(i)) cell->CurrentLetter(letter);
    }
}

void WordLettersCntrl::RemoveLastLetter() {
    // Tests i before lowering it, so the unsigned counter handles index 0 and then stops without a
    // wrapped value being used.
    for (size_t i = _cellList.size(); i-- > 0;) {
        CellOfWord* cell = _cellList[i].get();
        // Locked letters are passed over, not treated as the end: with A, a locked B and an empty
        // cell, A is the one removed.
        if (!cell || !cell->CurrentLetter() || cell->IsLetterLocked()) continue;
        // This copy keeps the letter alive after its cell is emptied on the next line.
        const std::shared_ptr<DisplayingLetter> letter = cell->CurrentLetter();
        cell->CurrentLetter(nullptr);
        RemoveLetter(letter);
        return;
    }
}

// Empties the cell named by the letter's stored index and hands the letter to the GameController.
// It does not test for a lock; RemoveLastLetter skips locked cells before calling it.
void WordLettersCntrl::RemoveLetter(const std::shared_ptr<DisplayingLetter>& letter) {
    // A copy: the caller may pass the cell's own reference, which emptying the cell clears.
    const std::shared_ptr<DisplayingLetter> l = letter;
    if (!l) return;
    const int index = l->CellIndexWordContainer;
    if (index >= 0 && index < static_cast<int>(_cellList.size()))
        if (CellOfWord* cell = _cellList[static_cast<size_t>(index)].get()) cell->CurrentLetter(nullptr);
    // Reset only after the index has been used, and before the GameController sees the letter,
    // which then no longer claims a cell.
    l->CellIndexWordContainer = -1;
    if (GameController* game = gameController.get()) game->ClickOnLetter(l, GameController::CLICK_WAS_IN_CURRENT_SYMBOLS);
}

WordLettersCntrl::LetterList WordLettersCntrl::GetLockedLetters() const {
    LetterList letters;
    for (const auto& ref : _cellList)
        if (const CellOfWord* cell = ref.get(); cell && cell->IsLetterLocked()) letters.push_back(cell->CurrentLetter());
    return letters;
}

WordLettersCntrl::LetterList WordLettersCntrl::GetNotBlockedLetters() const {
    LetterList letters;
    for (const auto& ref : _cellList)
        if (const CellOfWord* cell = ref.get(); cell && cell->CurrentLetter() && !cell->IsLetterLocked())
            letters.push_back(cell->CurrentLetter());
    return letters;
}

CellOfWord* WordLettersCntrl::ClearFirstCellWithLetter(const std::shared_ptr<DisplayingLetter>& letter) {
    CellOfWord* emptied = nullptr;
    for (const auto& ref : _cellList) {
        CellOfWord* cell = ref.get();
        // Compares the letter objects, not their characters, so two equal characters in one word
        // are kept apart.
        if (cell && cell->CurrentLetter() == letter && !cell->IsLetterLocked()) {
            cell->CurrentLetter(nullptr);
            emptied = cell;
            break;
        }
    }
    // Done even when no cell held the letter, so it does not keep an old position.
    if (letter) letter->CellIndexWordContainer = -1;
    return emptied;
}

WordLettersCntrl::LetterList WordLettersCntrl::ClearNotLockedLetters() {
    // The list is collected up front because the loop empties the very cells it was read from.
    const LetterList letters = GetNotBlockedLetters();
    GameController* game = gameController.get();
    for (const auto& letter : letters) {
        // The cell is emptied before the GameController gets the letter, so the click is handled
        // with the cell already free.
        CellOfWord* cell = ClearFirstCellWithLetter(letter);
        if (game) game->ClickOnLetter(letter, GameController::CLICK_WAS_IN_CURRENT_SYMBOLS);
        // WrongWord switched the cells off; each emptied one takes taps again from here.
        if (cell) cell->InclusionСlickabilityOfCell();
        if (game)
            if (PoolController* pool = game->poolController.get()) pool->InclusionСlickabilitOfButtons();
    }
    return letters;
}

void WordLettersCntrl::DisableСlickabilityCells() {
    for (const auto& ref : _cellList)
        if (CellOfWord* cell = ref.get()) cell->DisableСlickabilityOfCell();
}

void WordLettersCntrl::CheckIfAllCellsFull() {
    std::u16string word;
    for (const auto& ref : _cellList)
        if (const CellOfWord* cell = ref.get(); cell && cell->CurrentLetter()) word.push_back(cell->CurrentLetter()->Character);
    // Each filled cell adds one character, so equal lengths mean that no cell is empty. Four
    // letters in five cells give 4 against 5 and end the check.
    if (word.size() != _cellList.size()) return;
    GameController* game = gameController.get();
    if (!game) return;
    game->CheckIfLevelCompleted(word);

    if (!game->isTutorialMode) return;
    // Both words are upper-cased, so a difference in case alone does not matter.
    if (engine::ToUpperSimple(game->GetWinWord()) != engine::ToUpperSimple(word)) return;
    if (engine::Text* skipText = game->SkipText.get())
        if (auto* localized = skipText->gameObject()->GetComponent<TextLocalization>()) {
            // With the right word in the tutorial, the skip text changes to the "done" entry and
            // the skip button is enabled.
            localized->Key(u"done");
            localized->Localize();
        }
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("TutorialController"))
        if (auto* tutorial = holder->GetComponent<TutorialController>())
            if (engine::Button* skip = tutorial->SkipButton.get()) skip->SetInteractable(true);
}

void WordLettersCntrl::ClearColorLockedLetters() {
    for (const auto& ref : _cellList)
        if (CellOfWord* cell = ref.get(); cell && cell->IsLetterLocked()) cell->SetTextColor(engine::Color::White());
}

void WordLettersCntrl::SetWinBackgroundForCells() {
    for (const auto& ref : _cellList)
        if (CellOfWord* cell = ref.get()) cell->SetWinLevelBackgound();
}

engine::Routine WordLettersCntrl::ClearNotLockedLettersWithDelay(float delay) {
    co_await engine::Seconds(delay);
    // A row won meanwhile (a skip paid during the shake) keeps its answer.
    if (!_won) {
        ClearNotLockedLetters();
        // The delete button still works during the shake; a cell it emptied takes taps again too.
        for (const auto& ref : _cellList)
            if (CellOfWord* cell = ref.get(); cell && !cell->CurrentLetter()) cell->InclusionСlickabilityOfCell();
        // The clear above switches the pool on per letter, so a row the delete button emptied meanwhile
        // would leave it off.
        if (GameController* game = gameController.get())
            if (PoolController* pool = game->poolController.get()) pool->InclusionСlickabilitOfButtons();
    }
    // Outside the test on purpose: locked letters turn white again whether the row was cleared or
    // won meanwhile.
    ClearColorLockedLetters();
}

void WordLettersCntrl::LevelCompleted() {
    // Set for ClearNotLockedLettersWithDelay, which may still be waiting and must then leave the
    // winning letters in place.
    _won = true;
    if (engine::GameObject* deleteButton = DeleteButton.get()) deleteButton->SetActive(false);
    DisableСlickabilityCells();
    SetWinBackgroundForCells();
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("TheGameIsWon", true);
}

void WordLettersCntrl::WrongWord() {
    SoundSettings::PlayAudioTwo(u"wrong_word");
    // Cells and pool buttons are switched off so that taps on them do not change the row during
    // the shake. ClearNotLockedLettersWithDelay switches them on again.
    DisableСlickabilityCells();
    if (GameController* game = gameController.get())
        if (PoolController* pool = game->poolController.get()) pool->DisableButtons();
    // A Ref instead of a plain this pointer: the callback runs later and does nothing if the row
    // is gone by then.
    const engine::Ref<WordLettersCntrl> self(this);
    for (const auto& ref : _cellList) {
        if (CellOfWord* cell = ref.get())
            cell->AnimateCellIfWrongWord(
                [self] {
                    if (WordLettersCntrl* row = self.get()) row->StartCoroutine(row->ClearNotLockedLettersWithDelay(ClearDelaySeconds));
                },
                0.f);
    }
}
