#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/level/ILevelCompletedListener.h"
#include "game/level/IWrongWordListener.h"

namespace engine {
class GameObject;
}
class CellOfWord;
class DisplayingLetter;
class GameController;

// The answer row: ten cells, of which the first L show for a word of L letters. Letters go into
// the first empty cell; a full row is handed to the level controller to judge. It shows the two
// outcomes: a wrong word shakes red and goes back to the pool, a solved one freezes in the win look.
// Letters placed by a hint are locked and never leave their cell.
class WordLettersCntrl : public engine::Component, public ILevelCompletedListener, public IWrongWordListener {
public:
    using LetterList = std::vector<std::shared_ptr<DisplayingLetter>>;

    // Seconds between the end of the wrong-word shake and the letters' return.
    static constexpr float ClearDelaySeconds = 0.2f;

    engine::Ref<GameController> gameController = nullptr;
    // The row's delete button (it carries DeleteWord); hidden once the level is solved.
    engine::Ref<engine::GameObject> DeleteButton = nullptr;
    // The ten cell objects, left to right; each carries a CellOfWord, a button, an image and a
    // layout element. The row's layout group centres the visible ones.
    std::vector<engine::Ref<engine::GameObject>> WordLetters = {};

    // Registers the row with the level controller (on its first frame).
    void StartForWordLettersCntrl();
    // Shows the cells of the level word and hides the rest.
    void SetNumberOfLetters(int targetNumberOfElementsInWinWord);
    // Into the first empty cell; then the full-row check.
    void AddLetter(const std::shared_ptr<DisplayingLetter>& l);
    // A saved row: each letter into the cell its CellIndexWordContainer names. Not judged.
    void SetLetters(const LetterList& lettersInWordContainer);
    // The delete button: the rightmost unlocked letter goes back to the pool.
    void RemoveLastLetter();
    void RemoveLetter(const std::shared_ptr<DisplayingLetter>& l);
    LetterList GetLockedLetters() const;
    LetterList GetNotBlockedLetters() const;
    // Every unlocked letter back to its pool slot; returns them.
    LetterList ClearNotLockedLetters();
    void DisableСlickabilityCells();
    void CheckIfAllCellsFull();
    // Locked letters white again after the wrong-word red.
    void ClearColorLockedLetters();
    void SetWinBackgroundForCells();
    engine::Routine ClearNotLockedLettersWithDelay(float delay);

    void LevelCompleted() override;
    void WrongWord() override;

    // The cells in use for the current word.
    const std::vector<engine::Ref<CellOfWord>>& CellList() const { return _cellList; }

    std::string TypeName() const override { return "WordLettersCntrl"; }

protected:
    void Start() override { StartForWordLettersCntrl(); }

private:
    // Empties the first unlocked cell holding this very letter; the letter is then out of every cell.
    CellOfWord* ClearFirstCellWithLetter(const std::shared_ptr<DisplayingLetter>& letter);
    CellOfWord* CellAt(size_t slot) const;

    std::vector<engine::Ref<CellOfWord>> _cellList = {};
    bool _won = false;
};
