// Parsing a localisation-sized table: CSVReader's scanner against the same rule run as a std::regex.
// The regex grid splits every line twice, as the grid steps are written; the line pair compares one
// split each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/game/localization/CsvRegexReference.h"
#include "engine/core/Utf.h"
#include "game/localization/CSVReader.h"

namespace {

// Sets both the number of generated rows and the item count behind each reported rate, so the two
// stay in step when it changes. The header line comes on top of it and is not counted.
constexpr int kRows = 5000;

// key, English, Russian; about one text in four is quoted for a comma or quotes.
const std::string& TableUtf8() {
    static const std::string table = [] {
        // The doubled backslash leaves a backslash and the letter n in the cell, not a real line
        // break, so a row stays on one line and Lines() can cut at every LF.
        const char* const english[] = {"Play", "Not enough coins", "Get the category for {0} coins",
                                       "Use a hint?", "Skip this level", "No connection\\nTry again later"};
        const char* const englishQuoted[] = {"\"Well, done!\"", "\"Tap \"\"Load\"\" to start\"",
                                             "\"Coins, hints, and skips\""};
        const char* const russian[] = {"Играть", "Недостаточно монет", "Получить категорию за {0} монет",
                                       "Использовать подсказку?", "Пропустить уровень"};
        const char* const russianQuoted[] = {"\"Отлично, молодец!\"", "\"Нажмите «Загрузить», чтобы начать\"",
                                             "\"Скажи \"\"да\"\", и всё\""};
        // The fixed seed gives the same table on every run, and mt19937's sequence is set by the
        // standard. Taking remainders directly avoids the library distributions, whose results may
        // differ between implementations.
        std::mt19937 random(42);
        std::string text = "Key,English,Russian\n";
        for (int row = 0; row < kRows; ++row) {
            text += "key_" + std::to_string(row) + ",";
            // Each remainder must match its array's length: 3 quoted and 6 plain texts here, 3 and
            // 5 for Russian below. Adding a sample means changing the number too.
            text += random() % 4 == 0 ? englishQuoted[random() % 3] : english[random() % 6];
            text += ",";
            text += random() % 4 == 0 ? russianQuoted[random() % 3] : russian[random() % 5];
            text += "\n";
        }
        return text;
    }();
    return table;
}

const std::u16string& Table() {
    static const std::u16string table = engine::Utf8To16(TableUtf8());
    return table;
}

void BM_CsvGrid_Scanner(benchmark::State& state) {
    for (auto _ : state) {
        // The grid is built and destroyed inside the loop, so freeing its cells is timed as well.
        CSVReader::Grid grid = CSVReader::SplitCsvGrid(Table());
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvGrid_Scanner)->Unit(benchmark::kMillisecond);

void BM_CsvGrid_ScannerFromUtf8(benchmark::State& state) {
    for (auto _ : state) {
        // Starts from the UTF-8 bytes, so any decoding falls inside the timing, while the runs
        // over Table() get text converted beforehand.
        CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8(TableUtf8());
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvGrid_ScannerFromUtf8)->Unit(benchmark::kMillisecond);

void BM_CsvGrid_RegexBaseline(benchmark::State& state) {
    for (auto _ : state) {
        CSVReader::Grid grid = csvref::SplitCsvGrid(Table());
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvGrid_RegexBaseline)->Unit(benchmark::kMillisecond);

// The line rule alone, each line split once, without the grid around it.
const std::vector<std::u16string_view>& Lines() {
    static const std::vector<std::u16string_view> lines = [] {
        std::vector<std::u16string_view> out;
        // The views in the result point into Table()'s static string, which is never changed, so
        // they stay valid without copying.
        const std::u16string_view text = Table();
        for (size_t start = 0; start < text.size();) {
            // With no LF left, find gives npos and min cuts it to the text's size. For "ab\ncd"
            // the first pass takes 0 to 2, the second 3 to 5, and start becomes 6, ending the
            // loop. A final LF adds no empty line.
            const size_t lf = std::min(text.find(u'\n', start), text.size());
            out.push_back(text.substr(start, lf - start));
            start = lf + 1;
        }
        return out;
    }();
    return lines;
}

void BM_CsvLines_Scanner(benchmark::State& state) {
    for (auto _ : state)
        for (const std::u16string_view line : Lines()) benchmark::DoNotOptimize(CSVReader::SplitCsvLine(line));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvLines_Scanner)->Unit(benchmark::kMillisecond);

void BM_CsvLines_RegexBaseline(benchmark::State& state) {
    for (auto _ : state)
        for (const std::u16string_view line : Lines()) benchmark::DoNotOptimize(csvref::SplitCsvLine(line));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvLines_RegexBaseline)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
