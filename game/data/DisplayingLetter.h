#pragma once
#include <string>

// One letter of a level's board, standing in a pool slot or in an answer cell.
class DisplayingLetter {
public:
    DisplayingLetter() = default;
    DisplayingLetter(int cellIndex, int cellIndexWordContainer, char16_t letter)
        : CellIndexPool(cellIndex), CellIndexWordContainer(cellIndexWordContainer), Character(letter) {}

    int CellIndexPool = 0;
    // -1 while the letter is not in a cell.
    int CellIndexWordContainer = -1;
    char16_t Character = 0;
    // Placed by a hint: stays in its cell.
    bool IsLocked = false;

    // A diagnostic text, one field per line.
    std::u16string ToString() const;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("CellIndexPool", r.CellIndexPool...);
        v("CellIndexWordContainer", r.CellIndexWordContainer...);
        v("Character", r.Character...);
        v("IsLocked", r.IsLocked...);
    }
};
