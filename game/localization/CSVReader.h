#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>


// CSV text to a grid of cells, as the localisation tables and the content tables are written.
// Cells follow one fixed scanning rule (see SplitCsvLine), not RFC 4180: the tables were authored
// against it, so e.g. `""` alone is a quote character, not an empty quoted cell.
class CSVReader {
public:
    // A rectangular table of cells addressed [column, row]; a cell no line filled is an empty text.
    // Only filled cells take memory, so a grid costs in proportion to its text, whatever its width.
    class Grid {
    public:
        Grid() = default;
        Grid(size_t columns, size_t rows);

        size_t Columns() const { return _columns; }
        size_t Rows() const { return _rows; }
        // Out-of-range cells read as empty, so callers can walk a ragged table without checks.
        const std::u16string& At(size_t column, size_t row) const;
        void Set(size_t column, size_t row, std::u16string text);

    private:
        size_t _columns = 0;
        size_t _rows = 0;
        // Row by row, each as long as its last filled cell.
        std::vector<std::vector<std::u16string>> _cells = {};
    };

    // Lines are cut at every line feed. Columns: the most cells of any line after the first.
    // Rows: the number of lines plus one, so the last row is always empty. Every doubled quote in a
    // stored cell becomes a single quote. Damage (an unterminated quote, a carriage return inside a
    // line, a header wider than the rows) costs only the damaged cells and gives one log line per
    // kind, naming `source`. Memory grows with the text only; a text that cannot be held gives an
    // empty grid and an error line, never an abort.
    static Grid SplitCsvGrid(std::u16string_view csvText, std::string_view source = "CSV text");

    // The same from UTF-8 bytes as they come from a file: a leading byte-order mark is skipped and
    // invalid bytes become U+FFFD (both logged).
    static Grid SplitCsvGridUtf8(std::string_view csvUtf8, std::string_view source = "CSV text");

    // The cells of one line, left to right. At each position:
    //  - a comma is an empty cell and is consumed;
    //  - a carriage return or line feed is an empty cell, and scanning goes on after it;
    //  - a quote followed by one or more units (each a non-quote or a doubled quote) and a closing
    //    quote is a cell holding the units between the outer quotes, doubled quotes kept doubled;
    //    with no closing quote, the first half of the last doubled quote past the first unit closes it;
    //  - anything else runs up to the next comma, carriage return or line feed, quotes included.
    // A comma right after a quoted or plain cell belongs to it. The end of the line gives no cell.
    static std::vector<std::u16string> SplitCsvLine(std::u16string_view line);

private:
    static Grid SplitGrid(std::u16string_view csvText, std::string_view source);
};

