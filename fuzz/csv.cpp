// The CSV reader: any bytes give a grid within the input's size, never a crash or an abort.
#include "fuzz/FuzzSupport.h"
#include "engine/core/Utf.h"
#include "game/localization/CSVReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Clear();
    const std::string_view bytes = fuzz::Bytes(data, size);
    const CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8(bytes, "fuzz");
    if (grid.Rows() == 0) return 0;
    // Rows are the lines plus one; a line holds at most one cell per unit plus one.
    size_t lines = 1;
    for (const char c : bytes) lines += c == '\n';
    fuzz::Expect(grid.Rows() == lines + 1, "rows are not the lines plus one");
    fuzz::Expect(grid.Columns() <= size + 1, "more columns than the text has bytes");
    // Cells are pieces of the text, so together they are no longer than it (walked only where that is quick).
    if (grid.Columns() * grid.Rows() <= (1u << 20)) {
        size_t filled = 0;
        for (size_t y = 0; y < grid.Rows(); ++y)
            for (size_t x = 0; x < grid.Columns(); ++x) filled += grid.At(x, y).size();
        fuzz::Expect(filled <= size, "the cells hold more text than the input");
    }
    fuzz::Expect(grid.At(grid.Columns(), 0).empty() && grid.At(0, grid.Rows()).empty(), "a cell out of range is not empty");
    fuzz::Expect(grid.At(0, grid.Rows() - 1).empty(), "the last row is not empty");

    // The line scanner on its own: its cells never hold more than the line.
    const std::u16string line = engine::Utf8To16(bytes.substr(0, bytes.find('\n')));
    size_t units = 0;
    for (const std::u16string& cell : CSVReader::SplitCsvLine(line)) units += cell.size();
    fuzz::Expect(units <= line.size(), "the cells of a line are longer than the line");
    return 0;
}
