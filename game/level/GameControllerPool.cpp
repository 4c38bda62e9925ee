// The level controller's dealing of the pool and its letter moves.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/level/GameController.h"
#include "game/level/PoolController.h"
#include "game/level/Shuffler.h"
#include "game/level/WordLettersCntrl.h"
#include "game/tutorial/TutorialController.h"

namespace {

// Removes the first occurrence of this very record.
void RemoveRecord(GameController::LetterList& list, const std::shared_ptr<DisplayingLetter>& letter) {
    const auto it = std::find(list.begin(), list.end(), letter);
    if (it != list.end()) list.erase(it);
}

} // namespace

void GameController::StartIEnumeratorForGameController() {
    if (!_playable) return;
    ::WordLettersCntrl* row = WordLettersCntrl.get();
    PoolController* pool = poolController.get();
    if (!_lettersInPool->empty()) {
        if (row) row->SetLetters(*_lettersInWordContainer);
        if (pool)
            pool->DisplayAllLetters(*_lettersInPool,
                                    static_cast<int>(_lettersInPool->size() + _lettersInWordContainer->size()));
        return;
    }
    // A fresh board: whatever a half-saved row still held is dealt again from the word.
    _lettersInWordContainer->clear();
    LetterList& letters = GetCharactersForPool();
    Shuffler::Shuffle(letters);
    if (isTutorialMode) {
        // The tutorial points at the word's letters in word order, so their slots stay as dealt.
        engine::PlayerPrefs::SetInt(ConstantsManager::TUTORIAL, ConstantsManager::TUTORIAL_LOAD_SCENE_TRUE);
    } else {
        for (size_t i = 0; i < letters.size(); ++i) letters[i]->CellIndexPool = static_cast<int>(i);
    }
    if (pool) pool->DisplayAllLetters(letters, static_cast<int>(letters.size()));
}

GameController::LetterList& GameController::GetCharactersForPool() {
    for (const auto& letter : _lettersInWinWord) _lettersInPool->push_back(letter);
    GenerateFakeLetters(*_lettersInPool);
    return *_lettersInPool;
}

int GameController::GetNumberOfLettersInPool() const {
    if (isTutorialMode) return 10;
    const size_t length = _winWord.size();
    if (length >= 1 && length <= 4) return 6;
    if (length >= 5 && length <= 7) return 10;
    if (length >= 8 && length <= 10) return 14;
    return 0;
}

void GameController::GenerateFakeLetters(LetterList& letters) {
    const int count = GetNumberOfLettersInPool() - static_cast<int>(_lettersInWinWord.size());
    if (count <= 0) return;
    DataManager* data = Data();
    if (data && (!data->GameData->Alphabet || data->GameData->Alphabet->empty())) data->LoadAlphabet();
    std::vector<char16_t> alphabet;
    if (data && data->GameData->Alphabet) alphabet = *data->GameData->Alphabet;
    // An alphabet that cannot be built still leaves a full pool: decoys from the word itself.
    if (alphabet.empty()) alphabet.assign(_winWord.begin(), _winWord.end());
    if (alphabet.empty()) return;
    for (int i = 0; i < count; ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(alphabet.size()));
        letters.push_back(std::make_shared<DisplayingLetter>(static_cast<int>(letters.size()), -1,
                                                             alphabet[static_cast<size_t>(index)]));
    }
}

void GameController::ClickOnLetter(const std::shared_ptr<DisplayingLetter>& letter, int clickWasIn) {
    const std::shared_ptr<DisplayingLetter> l = letter;  // the caller's reference may be a slot's or a cell's
    if (!l) return;
    ::WordLettersCntrl* row = WordLettersCntrl.get();
    if (clickWasIn == CLICK_WAS_IN_POOL) {
        RemoveRecord(*_lettersInPool, l);
        _lettersInWordContainer->push_back(l);
        if (row) row->AddLetter(l);
        // A row that was already full (a restored one) takes no letter: it goes back to its slot
        // rather than into the cell list with no cell to show it.
        if (l->CellIndexWordContainer < 0) {
            RemoveRecord(*_lettersInWordContainer, l);
            _lettersInPool->push_back(l);
            if (PoolController* pool = poolController.get()) pool->SetLetter(l);
        }
    } else if (clickWasIn == CLICK_WAS_IN_CURRENT_SYMBOLS) {
        RemoveRecord(*_lettersInWordContainer, l);
        _lettersInPool->push_back(l);
        if (PoolController* pool = poolController.get()) pool->SetLetter(l);
    }
    if (isTutorialMode && clickWasIn == CLICK_WAS_IN_POOL) {
        if (::TutorialController* tutorial = TutorialController.get()) tutorial->ClickOnLetterInPool(l);
        if (row) row->DisableСlickabilityCells();
    }
}

engine::Transform* GameController::GetPositionOfLetterInPool(const std::shared_ptr<DisplayingLetter>& letter) const {
    const PoolController* pool = poolController.get();
    return pool ? pool->GetPositionFirstVisibleLetter(letter) : nullptr;
}

// ---- hints and skipping -----------------------------------------------------------------

std::shared_ptr<DisplayingLetter> GameController::NextHintTarget(const LetterList& lockedLetters) const {
    LetterList remaining = _lettersInWinWord;
    for (const auto& locked : lockedLetters) {
        if (!locked) continue;
        const auto it = std::find_if(remaining.begin(), remaining.end(),
                                     [&](const auto& letter) { return letter && letter->Character == locked->Character; });
        if (it != remaining.end()) remaining.erase(it);
    }
    return remaining.empty() ? nullptr : remaining.front();
}

std::shared_ptr<DisplayingLetter> GameController::MoveWordLetterToCells(const std::shared_ptr<DisplayingLetter>& wordLetter,
                                                                       bool lock) {
    PoolController* pool = poolController.get();
    std::shared_ptr<DisplayingLetter> standing = pool ? pool->DisableHintLetter(wordLetter) : nullptr;
    std::shared_ptr<DisplayingLetter> moved = standing ? standing : wordLetter;
    RemoveRecord(*_lettersInPool, moved);
    if (lock) moved->IsLocked = true;
    // In the cell list before the row is judged, so a prize saved by the win holds the full row.
    _lettersInWordContainer->push_back(moved);
    if (::WordLettersCntrl* row = WordLettersCntrl.get()) row->AddLetter(moved);
    return moved;
}

void GameController::ShowHintIsValidOperation() {
    ::WordLettersCntrl* row = WordLettersCntrl.get();
    if (!_playable || _levelWon || !row) return;
    const std::shared_ptr<DisplayingLetter> target = NextHintTarget(row->GetLockedLetters());
    // Every letter locked already: nothing to reveal.
    if (!target) return;
    row->ClearNotLockedLetters();
    if (engine::Button* buy = HintButtonForPopup.get()) buy->SetInteractable(false);
    MoveWordLetterToCells(target, true);
    SaveStateLetters();
}

void GameController::FillAnswer() {
    ::WordLettersCntrl* row = WordLettersCntrl.get();
    if (!_playable || !row) return;
    row->ClearNotLockedLetters();
    LetterList missing = _lettersInWinWord;
    for (const auto& locked : row->GetLockedLetters()) {
        const auto it = std::find_if(missing.begin(), missing.end(),
                                     [&](const auto& letter) { return letter && letter->Character == locked->Character; });
        if (it != missing.end()) missing.erase(it);
    }
    for (const auto& wordLetter : missing) {
        if (_levelWon) break;
        MoveWordLetterToCells(wordLetter, false);
    }
}
