/*
 * Chooses which slots of a two-row pool are in use, fills them with letters and finds slots by
 * character. A letter's CellIndexPool is a position in the visible list, not in lettersInPool, so
 * that list must be set, normally by DisplayAllLetters, before letters are placed or looked up.
 * Taps travel from a slot through ClickToLetter to the GameController, marked as coming from the
 * pool.
 */
#include "game/level/PoolController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/GameController.h"
#include "game/level/LetterInPool.h"
#include "game/shell/RequireWired.h"

void PoolController::DisplayAllLetters(const LetterList& letters, int numberOfAllLetters) {
    // The visible list has to be replaced before the loop, which uses it to turn each
    // CellIndexPool into a slot. An odd letter count is halved downwards: 7 gives 3 per row.
    VisibleLettersGO(GetVisibleLettersGO(numberOfAllLetters / 2));
    const int visible = static_cast<int>(_visibleLettersGO.size());
    for (const auto& letter : letters) {
        if (!letter || letter->CellIndexPool < 0 || letter->CellIndexPool >= visible) continue;
        if (LetterInPool* slot = _visibleLettersGO[static_cast<size_t>(letter->CellIndexPool)].get())
            slot->CurrentLetter(letter);
    }
}

PoolController::SlotList PoolController::GetVisibleLettersGO(int targetNumberOfElementsInRow) {
    const int slotCount = static_cast<int>(lettersInPool.size());
    // With an odd number of slots the upper row gets the extra one.
    const int rowLength = (slotCount + 1) / 2;
    // A saved board can claim more letters than a row holds; the row is then used whole.
    const int perRow = std::clamp(targetNumberOfElementsInRow, 0, rowLength);
    // With 14 slots a row has 7 columns, 0 to 6. For 4 per row, first is 4 - 1 - 2 = 1, so columns
    // 1 to 4 are used; the visible list is then slots 1 to 4 and 8 to 11, and CellIndexPool 4
    // means slot 8.
    const int first = (rowLength + 1) / 2 - 1 - perRow / 2;
    const bool tutorial = IsTutorialMode();

    SlotList visible;
    for (int i = 0; i < slotCount; ++i) {
        LetterInPool* slot = lettersInPool[static_cast<size_t>(i)].get();
        if (!slot) continue;
        // Both rows are reduced to the same column numbers, so one test picks the same group in
        // each.
        const int column = i < rowLength ? i : i - rowLength;
        const bool inUse = column >= first && column < first + perRow;
        if (inUse) {
            visible.push_back(slot);
            // In the tutorial the tutorial controller decides which slots take taps.
            if (!tutorial) slot->TurnOnClickableNotTutorial();
        } else {
            slot->TurnOffClickable();
        }
    }
    return visible;
}

engine::Transform* PoolController::GetPositionFirstVisibleLetter(const std::shared_ptr<DisplayingLetter>& letter) const {
    LetterInPool* slot = FindGOWithLetter(letter);
    return slot ? slot->transform() : nullptr;
}

LetterInPool* PoolController::FindGOWithLetter(const std::shared_ptr<DisplayingLetter>& letter) const {
    if (!letter) return nullptr;
    for (const auto& ref : _visibleLettersGO) {
        LetterInPool* slot = ref.get();
        if (slot && slot->CurrentLetter() && slot->CurrentLetter()->Character == letter->Character) return slot;
    }
    return nullptr;
}

PoolController::LetterList PoolController::GetLettersFromVisibleCells() const {
    LetterList letters;
    for (const auto& ref : _visibleLettersGO) {
        LetterInPool* slot = ref.get();
        // Empty slots are kept as null so that position i in the result matches CellIndexPool i.
        letters.push_back(slot ? slot->CurrentLetter() : nullptr);
    }
    return letters;
}

void PoolController::SetLetter(const std::shared_ptr<DisplayingLetter>& l) {
    if (!l || l->CellIndexPool < 0 || l->CellIndexPool >= static_cast<int>(_visibleLettersGO.size())) return;
    if (LetterInPool* slot = _visibleLettersGO[static_cast<size_t>(l->CellIndexPool)].get()) slot->CurrentLetter(l);
}

// The slot is matched by character, so the letter standing there may be a different object from
// the one passed in. That is why the standing one is returned.
std::shared_ptr<DisplayingLetter> PoolController::DisableHintLetter(
    const std::shared_ptr<DisplayingLetter>& letterForBlocking) {
    LetterInPool* slot = FindGOWithLetter(letterForBlocking);
    if (!slot) return nullptr;
    // Held in its own pointer, since emptying the slot drops the slot's reference.
    std::shared_ptr<DisplayingLetter> standing = slot->CurrentLetter();
    slot->CurrentLetter(nullptr);
    return standing;
}

void PoolController::ClickToLetter(const std::shared_ptr<DisplayingLetter>& l) {
    if (GameController* game = gameController.get()) game->ClickOnLetter(l, GameController::CLICK_WAS_IN_POOL);
}

void PoolController::LevelCompleted() { gameObject()->SetActive(false); }

void PoolController::DisableButtons() {
    for (const auto& ref : lettersInPool)
        if (LetterInPool* slot = ref.get())
            if (engine::Button* button = slot->SlotButton()) button->SetInteractable(false);
}

// Only the buttons change; the image and text of a slot out of use stay hidden as TurnOffClickable
// left them.
void PoolController::InclusionСlickabilitOfButtons() {
    for (const auto& ref : lettersInPool)
        if (LetterInPool* slot = ref.get())
            if (engine::Button* button = slot->SlotButton()) button->SetInteractable(true);
}

void PoolController::TestForPoolController() {
    RequireWired(*this, {{"gameController", bool(gameController)}, {"lettersInPool", !lettersInPool.empty()}});
    // Without this registration LevelCompleted would not be called for the pool.
    if (GameController* game = gameController.get()) game->RegisterLevelCompletedListener(this);
}

bool PoolController::IsTutorialMode() const {
    const GameController* game = gameController.get();
    return game && game->isTutorialMode;
}
