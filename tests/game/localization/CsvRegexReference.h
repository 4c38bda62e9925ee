#pragma once
// The CSV rule written as its original regular expression, as a yardstick for CSVReader's
// hand-written scanner (tests compare cells, the benchmark compares speed). Not for game code.
#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/CSVReader.h"

namespace csvref {

// The table pattern with numbered groups for its three "x" groups: 3 (before a comma or line
// break), 4 (inside quotes) and 6 (plain text). The original matches UTF-16 units, so the regex runs
// over a wstring holding one unit per wchar_t (32 bits here): a surrogate half stays one "character"
// for [^"], exactly as it was.
inline const std::wregex& LinePattern() {
    static const std::wregex pattern(LR"re(((((?=[,\r\n]+))|"(([^"]|"")+)"|([^,\r\n]+)),?))re",
                                     std::regex::ECMAScript);
    return pattern;
}

inline std::vector<std::u16string> SplitCsvLine(std::u16string_view line) {
    static_assert(sizeof(wchar_t) >= 4, "the reference needs one wchar_t per UTF-16 unit");
    const std::wstring units(line.begin(), line.end());
    std::vector<std::u16string> cells;
    // After an empty match the iterator retries at the same place without the empty alternative and
    // then moves one unit on; .NET moves on at once. No position of this pattern has both an empty
    // and a non-empty match, so the two walks see the same matches.
    for (std::wsregex_iterator it(units.begin(), units.end(), LinePattern()), end; it != end; ++it) {
        const std::wsmatch& m = *it;
        for (const int group : {3, 4, 6}) {
            if (!m[group].matched) continue;
            std::u16string cell;
            for (const wchar_t unit : m[group].str()) cell.push_back(static_cast<char16_t>(unit));
            cells.push_back(std::move(cell));
            break;
        }
    }
    return cells;
}

inline std::u16string CollapseQuotePairs(std::u16string text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == u'"' && i + 1 < text.size() && text[i + 1] == u'"') ++i;
    }
    return out;
}

// The grid steps done the plain way: split on line feeds, split every line twice (once for the
// width, once for the cells). Header cells past the width are dropped, as CSVReader does.
inline CSVReader::Grid SplitCsvGrid(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string current;
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(unit);
        }
    }
    lines.push_back(std::move(current));

    size_t width = 0;
    for (size_t y = 1; y < lines.size(); ++y) width = std::max(width, SplitCsvLine(lines[y]).size());
    CSVReader::Grid grid(width, lines.size() + 1);
    for (size_t y = 0; y < lines.size(); ++y) {
        const std::vector<std::u16string> cells = SplitCsvLine(lines[y]);
        for (size_t x = 0; x < cells.size() && x < width; ++x) grid.Set(x, y, CollapseQuotePairs(cells[x]));
    }
    return grid;
}

} // namespace csvref
