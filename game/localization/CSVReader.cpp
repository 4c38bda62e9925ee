#include "game/localization/CSVReader.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
constexpr size_t kNone = std::u16string_view::npos;

bool EndsPlainCell(char16_t c) { return c == kComma || c == u'\r' || c == u'\n'; }

// The one scanner behind SplitCsvLine and SplitCsvGrid: hands each cell to `emit` as a view into
// `line`, so the grid can size itself before copying anything. Returns whether a quote opened a
// cell that the line never closed.
template <typename Emit>
bool ScanLine(std::u16string_view line, Emit&& emit) {
    bool unterminated = false;
    const size_t n = line.size();
    size_t pos = 0;
    while (pos < n) {
        const char16_t c = line[pos];
        if (EndsPlainCell(c)) {
            // A comma is swallowed by its empty cell; a line break is not, but nothing else can
            // start at it, so skipping it is the same thing.
            emit(std::u16string_view{});
            ++pos;
            continue;
        }
        if (c == kQuote) {
            // Walk the quoted units: any non-quote, or a doubled quote. `lastPair` remembers the
            // last doubled quote that has a unit before it: with no closing quote, backtracking
            // would end the cell on its first half.
            size_t q = pos + 1;
            size_t lastPair = kNone;
            while (q < n) {
                if (line[q] != kQuote) {
                    ++q;
                } else if (q + 1 < n && line[q + 1] == kQuote) {
                    if (q > pos + 1) lastPair = q;
                    q += 2;
                } else {
                    break;
                }
            }
            if (q < n && q > pos + 1) {
                emit(line.substr(pos + 1, q - pos - 1));
                pos = q + 1;
                if (pos < n && line[pos] == kComma) ++pos;
                continue;
            }
            if (q == n) {
                unterminated = true;
                if (lastPair != kNone) {
                    emit(line.substr(pos + 1, lastPair - pos - 1));
                    pos = lastPair + 1; // the pair's second half opens the next cell
                    continue;
                }
            }
            // An empty pair of quotes, or no way to close: the quote is plain text.
        }
        size_t end = pos + 1;
        while (end < n && !EndsPlainCell(line[end])) ++end;
        emit(line.substr(pos, end - pos));
        pos = end;
        if (pos < n && line[pos] == kComma) ++pos;
    }
    return unterminated;
}

std::u16string CollapseQuotePairs(std::u16string_view cell) {
    if (cell.find(kQuote) == kNone) return std::u16string(cell);
    std::u16string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        out.push_back(cell[i]);
        if (cell[i] == kQuote && i + 1 < cell.size() && cell[i + 1] == kQuote) ++i;
    }
    return out;
}

// Remembers where one kind of damage first showed, so a bad file costs one log line, not one per row.
struct DamageTally {
    size_t lines = 0;
    size_t firstLine = 0; // 1-based, as an editor shows it

    void Note(size_t lineIndex) {
        if (lines++ == 0) firstLine = lineIndex + 1;
    }

    void Report(std::string_view source, std::string_view what, std::string_view consequence) const {
        if (lines == 0) return;
        std::string text(source);
        text += ": ";
        text += what;
        text += " in line " + std::to_string(firstLine);
        if (lines > 1) text += " and " + std::to_string(lines - 1) + " more";
        text += "; ";
        text += consequence;
        engine::Log::Error(text);
    }
};

size_t LineOf(std::u16string_view text, size_t offset) {
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), u'\n')) + 1;
}

} // namespace

CSVReader::Grid::Grid(size_t columns, size_t rows) : _columns(columns), _rows(rows), _cells(rows) {}

const std::u16string& CSVReader::Grid::At(size_t column, size_t row) const {
    static const std::u16string kEmpty;
    if (column >= _columns || row >= _rows || column >= _cells[row].size()) return kEmpty;
    return _cells[row][column];
}

void CSVReader::Grid::Set(size_t column, size_t row, std::u16string text) {
    if (column >= _columns || row >= _rows) return;
    std::vector<std::u16string>& line = _cells[row];
    if (column >= line.size()) {
        if (text.empty()) return;
        line.resize(column + 1);
    }
    line[column] = std::move(text);
}

std::vector<std::u16string> CSVReader::SplitCsvLine(std::u16string_view line) {
    std::vector<std::u16string> cells;
    ScanLine(line, [&cells](std::u16string_view cell) { cells.emplace_back(cell); });
    return cells;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::u16string_view csvText, std::string_view source) {
    try {
        return SplitGrid(csvText, source);
    } catch (const std::bad_alloc&) {
        engine::Log::Error(std::string(source) + ": the table is too large to be read (" +
                           std::to_string(csvText.size()) + " characters); it is read as empty");
        return Grid();
    }
}

CSVReader::Grid CSVReader::SplitGrid(std::u16string_view csvText, std::string_view source) {
    std::vector<std::u16string_view> lines;
    for (size_t start = 0;;) {
        const size_t lf = csvText.find(u'\n', start);
        if (lf == kNone) {
            lines.push_back(csvText.substr(start));
            break;
        }
        lines.push_back(csvText.substr(start, lf - start));
        start = lf + 1;
    }

    // Scan every line once; cells stay views until the grid's width is known.
    std::vector<std::u16string_view> cells;
    std::vector<size_t> firstCell(lines.size() + 1, 0);
    size_t columns = 0;
    DamageTally unterminated;
    DamageTally strayReturn;
    for (size_t y = 0; y < lines.size(); ++y) {
        const std::u16string_view line = lines[y];
        firstCell[y] = cells.size();
        if (ScanLine(line, [&cells](std::u16string_view cell) { cells.push_back(cell); })) unterminated.Note(y);
        // A return right before the line feed is a Windows line end; anywhere else it splits a cell.
        const size_t cr = line.find(u'\r');
        if (cr != kNone && cr + 1 < line.size()) strayReturn.Note(y);
        if (y > 0) columns = std::max(columns, cells.size() - firstCell[y]);
    }
    firstCell[lines.size()] = cells.size();

    Grid grid(columns, lines.size() + 1);
    for (size_t y = 0; y < lines.size(); ++y) {
        const size_t count = std::min(firstCell[y + 1] - firstCell[y], columns);
        for (size_t x = 0; x < count; ++x) grid.Set(x, y, CollapseQuotePairs(cells[firstCell[y] + x]));
    }

    unterminated.Report(source, "unterminated quote", "the cell is read as plain text from the quote on");
    strayReturn.Report(source, "carriage return inside a line", "it ends the cell it falls in");
    const size_t headerCells = firstCell[1] - firstCell[0];
    if (headerCells > columns) {
        // The width comes from the rows; keep them whole and give up the header's extra names.
        engine::Log::Error(std::string(source) + ": header has " + std::to_string(headerCells) +
                           " cells but the rows have at most " + std::to_string(columns) +
                           "; the extra header cells are dropped");
    }
    return grid;
}

CSVReader::Grid CSVReader::SplitCsvGridUtf8(std::string_view csvUtf8, std::string_view source) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
    if (csvUtf8.starts_with(kByteOrderMark)) {
        csvUtf8.remove_prefix(kByteOrderMark.size());
        engine::Log::Info(std::string(source) + ": skipped the UTF-8 byte-order mark");
    }
    std::u16string text;
    try {
        text = engine::Utf8To16(csvUtf8);
    } catch (const std::bad_alloc&) {
        engine::Log::Error(std::string(source) + ": the table is too large to be read (" +
                           std::to_string(csvUtf8.size()) + " bytes); it is read as empty");
        return Grid();
    }
    if (text.empty() && !csvUtf8.empty()) {
        engine::Log::Error(std::string(source) + ": the text could not be converted from UTF-8");
        return SplitCsvGrid(text, source);
    }

    // Replacement characters that the bytes did not spell out themselves mark invalid input.
    size_t written = 0;
    for (size_t at = csvUtf8.find(kReplacementUtf8); at != std::string_view::npos;
         at = csvUtf8.find(kReplacementUtf8, at + kReplacementUtf8.size()))
        ++written;
    const size_t found = static_cast<size_t>(std::count(text.begin(), text.end(), u'\uFFFD'));
    if (found > written) {
        std::string message = std::string(source) + ": " + std::to_string(found - written) +
                              " invalid UTF-8 sequence(s) replaced by U+FFFD";
        if (written == 0) message += ", the first in line " + std::to_string(LineOf(text, text.find(u'\uFFFD')));
        engine::Log::Error(message);
    }
    return SplitCsvGrid(text, source);
}

