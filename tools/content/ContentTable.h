#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/CSVReader.h"
#include "tools/content/ContentProblem.h"

// One content table read with the game's own CSV rules (CSVReader), plus the checks an author needs
// before the cells mean anything: the file reads as UTF-8, has no carriage returns, and no cell carries
// surrounding spaces or letters that are not in composed (NFC) form. The content tables hold no quotes
// either (the scanner's quote rules are not a spreadsheet's); the localisation tables may quote a text.
class ContentTable {
public:
    enum class Quotes { Refused, Allowed };

    // Nullopt, with a problem, when the file is missing or unreadable; other problems are added and the
    // table is still given. `name` stands for the file in problems (its file name when empty).
    static std::optional<ContentTable> Load(const std::filesystem::path& file, ContentProblems& problems,
                                            Quotes quotes = Quotes::Refused, std::string name = {});
    // The same from the text itself.
    static ContentTable FromText(std::string name, std::string_view utf8, ContentProblems& problems,
                                 Quotes quotes = Quotes::Refused);

    const std::string& File() const { return _file; }
    std::size_t Columns() const { return _grid.Columns(); }
    // One past the last row of the table proper: the grid's closing empty row, and an empty last line of a
    // file that ends with a line feed, are not rows of the table.
    std::size_t End() const { return _end; }
    const std::u16string& At(std::size_t column, std::size_t row) const { return _grid.At(column, row); }
    std::string Utf8(std::size_t column, std::size_t row) const;
    bool IsEmptyRow(std::size_t row) const;

    // Adds a problem at the cell; the header of `column` in `headerRow` names the column.
    void Report(ContentProblems& problems, std::optional<std::size_t> row, std::optional<std::size_t> column,
                std::string message, std::size_t headerRow = 0) const;

    // A table in sections: a row whose first cell is "Kind" names the columns of the rows after it, and each
    // of those rows names its section in its first cell.
    struct Section {
        std::u16string kind = {};
        std::size_t headerRow = 0;
        std::vector<std::size_t> rows = {};
        // The column of a header name in this section's header row; nullopt when it has none.
        std::optional<std::size_t> ColumnOf(const ContentTable& table, std::u16string_view name) const;
    };
    std::vector<Section> Sections(ContentProblems& problems) const;

private:
    std::string _file = {};
    CSVReader::Grid _grid = {};
    std::size_t _end = 0;
};
