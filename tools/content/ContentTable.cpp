/*
 * Loads a table into a grid of UTF-16 cells and reports faults of form, leaving the meaning of the
 * cells to its callers. FromText checks the raw lines first, then splits the text into the grid
 * and checks each cell for outer spaces and composed letters. Faults are only collected: the table
 * comes back with the cells as they were, and only an unreadable file gives nullopt. Sections then
 * groups the rows of a table that holds several kinds, each under its own header row.
 */
#include "tools/content/ContentTable.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"

namespace {

// Asks ICU only for the converted length, with no buffer to write to. Valid text therefore
// normally ends in the buffer overflow status, which counts as success here; malformed text gives
// another error.
bool IsValidUtf8(std::string_view text) {
    if (text.empty()) return true;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// If ICU itself fails, the text counts as composed, so a fault in the library is not blamed on the
// author's cell.
bool IsNfc(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return true;
    const UBool normal = unorm2_isNormalized(nfc, reinterpret_cast<const UChar*>(text.data()),
                                             static_cast<int32_t>(text.size()), &status);
    return U_FAILURE(status) || normal;
}

// Includes the no-break space, which looks like a plain space in an editor but would make a name
// comparison fail.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\r' || c == u'\n'; }

} // namespace

std::optional<ContentTable> ContentTable::Load(const std::filesystem::path& file, ContentProblems& problems,
                                               Quotes quotes, std::string name) {
    if (name.empty()) name = file.filename().string();
    const std::optional<std::string> text = engine::FileIo::ReadText(file);
    if (!text) {
        problems.push_back({name, std::nullopt, std::nullopt, {},
                            "the table is missing or unreadable (looked for " + file.string() + ")"});
        return std::nullopt;
    }
    return FromText(std::move(name), *text, problems, quotes);
}

ContentTable ContentTable::FromText(std::string name, std::string_view utf8, ContentProblems& problems,
                                    Quotes quotes) {
    ContentTable table;
    table._file = std::move(name);
    // A byte order mark would otherwise become part of the first cell, and the first header would
    // not match its name.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);

    // Line by line first: these faults would otherwise show up as odd cells far from their cause.
    size_t line = 0;
    // Visits the text after the last line feed as well. For "a\nb" start goes 0, 2, 4 and the loop
    // ends after two lines; for "a\n" the second line is empty.
    for (size_t start = 0; start <= utf8.size(); ++line) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view text = utf8.substr(start, end - start);
        if (!IsValidUtf8(text)) table.Report(problems, line, std::nullopt, "the line is not valid UTF-8");
        if (text.find('\r') != std::string_view::npos)
            table.Report(problems, line, std::nullopt, "the line ends with a carriage return; save with line feeds only");
        if (quotes == Quotes::Refused && text.find('"') != std::string_view::npos)
            table.Report(problems, line, std::nullopt, "the line holds a quote; cells are never quoted");
        start = end + 1;
    }

    // The scanner's own damage lines (in the engine log) say again what the checks above report.
    table._grid = CSVReader::SplitCsvGridUtf8(utf8, table._file);

    table._end = table._grid.Rows() > 0 ? table._grid.Rows() - 1 : 0;
    // Drops one empty row at the end, so that it is not reported below. Further empty rows are,
    // and row 0 always stays.
    if (table._end > 1 && table.IsEmptyRow(table._end - 1)) --table._end;

    for (size_t row = 0; row < table._end; ++row) {
        if (row > 0 && table.IsEmptyRow(row)) {
            table.Report(problems, row, std::nullopt, "the row is empty");
            continue;
        }
        for (size_t column = 0; column < table.Columns(); ++column) {
            const std::u16string& cell = table.At(column, row);
            if (cell.empty()) continue;
            if (IsSpace(cell.front()) || IsSpace(cell.back()))
                table.Report(problems, row, column, "\"" + engine::Utf16To8(cell) + "\" has spaces around it");
            if (!IsNfc(cell))
                table.Report(problems, row, column,
                             "\"" + engine::Utf16To8(cell) + "\" is not in composed form (NFC): use precomposed letters");
        }
    }
    return table;
}

std::string ContentTable::Utf8(std::size_t column, std::size_t row) const { return engine::Utf16To8(At(column, row)); }

bool ContentTable::IsEmptyRow(std::size_t row) const {
    for (size_t column = 0; column < Columns(); ++column)
        if (!At(column, row).empty()) return false;
    return true;
}

// The column's name is read from headerRow, so callers working inside a section must pass that
// section's header row to get the right name.
void ContentTable::Report(ContentProblems& problems, std::optional<std::size_t> row, std::optional<std::size_t> column,
                          std::string message, std::size_t headerRow) const {
    ContentProblem problem{_file, row, column, {}, std::move(message)};
    if (column) problem.columnName = Utf8(*column, headerRow);
    problems.push_back(std::move(problem));
}

// Compares the whole header exactly, and the leftmost match counts.
std::optional<std::size_t> ContentTable::Section::ColumnOf(const ContentTable& table, std::u16string_view name) const {
    for (size_t column = 0; column < table.Columns(); ++column)
        if (table.At(column, headerRow) == name) return column;
    return std::nullopt;
}

// Groups rows by kind and by the header above them. With "Kind" rows at 0 and 5 and "Category"
// rows at 1, 2 and 6, the result is one section with rows 1 and 2 and another with row 6, since
// the columns may differ between the two headers. A header with no rows below it gives no section.
std::vector<ContentTable::Section> ContentTable::Sections(ContentProblems& problems) const {
    std::vector<Section> sections;
    std::optional<size_t> header;
    for (size_t row = 0; row < _end; ++row) {
        if (IsEmptyRow(row)) continue;
        const std::u16string& kind = At(0, row);
        if (kind == u"Kind") {
            header = row;
            continue;
        }
        if (!header) {
            Report(problems, row, 0, "the row comes before the first \"Kind\" header row");
            continue;
        }
        // A cell without a header is reported, but its row still joins the section.
        for (size_t column = 1; column < Columns(); ++column)
            if (!At(column, row).empty() && At(column, *header).empty())
                Report(problems, row, column, "the cell has no header in row " + std::to_string(*header), *header);
        // Looked up afresh for each row, because emplace_back may move the sections and leave an
        // older pointer dangling.
        Section* section = nullptr;
        for (Section& s : sections)
            if (s.kind == kind && s.headerRow == *header) section = &s;
        if (!section) section = &sections.emplace_back(Section{kind, *header, {}});
        section->rows.push_back(row);
    }
    return sections;
}
