#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/ILevelCompletedListener.h"

namespace engine {
class Transform;
}
class DisplayingLetter;
class GameController;
class LetterInPool;

// The letter pool as a whole: two rows of slots, of which a centred group in each row is in use
// for the current board. It shows the dealt or saved letters, moves tapped letters to the level
// controller and answers the slot look-ups of the hint, the skip and the tutorial.
class PoolController : public engine::Component, public ILevelCompletedListener {
public:
    using LetterList = std::vector<std::shared_ptr<DisplayingLetter>>;
    using SlotList = std::vector<engine::Ref<LetterInPool>>;

    // Every slot in slot order: the first half is the upper row from left to right, the second
    // half the lower row.
    SlotList lettersInPool = {};
    engine::Ref<GameController> gameController = nullptr;

    // The slots in use for the current board, in slot order.
    const SlotList& VisibleLettersGO() const { return _visibleLettersGO; }
    void VisibleLettersGO(SlotList slots) { _visibleLettersGO = std::move(slots); }

    // Lays out numberOfAllLetters / 2 slots per row and shows each letter in the visible slot
    // numbered by its CellIndexPool; letters outside the visible slots are not shown.
    void DisplayAllLetters(const LetterList& letters, int numberOfAllLetters);
    // Chooses the centred group of slots in use and sets every slot's look.
    SlotList GetVisibleLettersGO(int targetNumberOfElementsInRow);
    engine::Transform* GetPositionFirstVisibleLetter(const std::shared_ptr<DisplayingLetter>& letter) const;
    // The first visible slot, in slot order, holding a letter of the same character; null when none.
    LetterInPool* FindGOWithLetter(const std::shared_ptr<DisplayingLetter>& letter) const;
    // The letter of each visible slot in slot order, null for an empty one.
    LetterList GetLettersFromVisibleCells() const;
    // Puts the letter back into the visible slot numbered by its CellIndexPool, when there is one.
    void SetLetter(const std::shared_ptr<DisplayingLetter>& l);
    // Empties the first visible slot showing the character and gives back the letter that stood
    // there; null, changing nothing, when no slot shows it.
    std::shared_ptr<DisplayingLetter> DisableHintLetter(const std::shared_ptr<DisplayingLetter>& letterForBlocking);
    void ClickToLetter(const std::shared_ptr<DisplayingLetter>& l);

    // Hides the whole pool once the word is found.
    void LevelCompleted() override;
    // Every slot's button off (during the wrong-word shake) and on again.
    void DisableButtons();
    void InclusionСlickabilitOfButtons();
    // Registers the pool as a level-completed listener.
    void TestForPoolController();

    std::string TypeName() const override { return "PoolController"; }

protected:
    void Start() override { TestForPoolController(); }

private:
    bool IsTutorialMode() const;

    SlotList _visibleLettersGO = {};
};
