/*
 * Builds a letter's diagnostic text, converting the numbers from UTF-8 to UTF-16.
 */
#include "game/data/DisplayingLetter.h"

#include "engine/core/Utf.h"

std::u16string DisplayingLetter::ToString() const {
    std::u16string text = u"base.ToString() = DisplayingLetter";
    text += u"\nCellIndex = " + engine::Utf8To16(std::to_string(CellIndexPool));
    text += u"\nCellIndexWordContainer = " + engine::Utf8To16(std::to_string(CellIndexWordContainer));
    text += IsLocked ? u"\nIsLocked = True" : u"\nIsLocked = False";
    text += u"\nCharacter = ";
    // Appended as a raw unit: a default letter adds a NUL.
    text += Character;
    return text;
}
