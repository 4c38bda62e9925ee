/*
 * Passes the delete press to the answer row, found among the parents and cached; with no row
 * found, a press does nothing.
 */
#include "game/level/DeleteWord.h"

#include "engine/core/GameObject.h"
#include "game/level/WordLettersCntrl.h"

WordLettersCntrl* DeleteWord::Row() {
    if (!_wordLettersCntrl && gameObject() && gameObject()->parent())
        _wordLettersCntrl = gameObject()->parent()->GetComponentInParent<WordLettersCntrl>();
    return _wordLettersCntrl.get();
}

void DeleteWord::ClickDeleteWord() {
    if (WordLettersCntrl* row = Row()) row->RemoveLastLetter();
}
