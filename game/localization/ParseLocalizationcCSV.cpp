/*
 * Turns two CSV tables from one folder into category and level records and logs each record as it
 * is built. NewMenuOption reads the categories first and goes on to the levels only if that
 * worked. Both parsers get a grid from ReadGrid, take row 0 as the header and build one record per
 * row. A bad id or state stops the category import and discards what was built, while level cells
 * are taken as they are.
 */
#include "game/localization/ParseLocalizationcCSV.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "game/data/LanguageId.h"

namespace {

using State = ConstantsManager::StateOfCategories;

constexpr std::array<std::pair<std::u16string_view, State>, 5> kStates{{
    {u"DEFAULT", State::DEFAULT},
    {u"FREE", State::FREE},
    {u"OPENED", State::OPENED},
    {u"HIT_OFFER", State::HIT_OFFER},
    {u"WITH_DISCOUNT", State::WITH_DISCOUNT},
}};

// The header scan runs up to and including this id, so a language numbered above Unknown would
// never be matched.
constexpr int kLastLanguageId = static_cast<int>(LanguageId::Unknown);

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal int with an optional sign and surrounding white space, as the authors' spreadsheet writes it.
std::optional<std::int32_t> ParseDecimal(std::u16string_view cell) {
    const std::u16string_view text = Trim(cell);
    // A 32-bit number needs at most 11 characters, as in "-2147483648". Text longer than 12 is
    // refused even if it is only padded with zeros.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::string ascii;
    for (char16_t c : text) {
        // Checked before the cast, which could otherwise turn a foreign character into a digit:
        // U+0131 cut to one byte is '1'.
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    const char* begin = ascii.data();
    // from_chars accepts a minus but no plus, so the plus is stepped over here: "+5" gives 5,
    // while "+" and "+-5" are refused.
    if (*begin == '+') {
        ++begin;
        if (begin == ascii.data() + ascii.size() || *begin == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), value);
    // Overflow arrives as an error code; the end check catches trailing text, such as "12a", where
    // parsing stops after 12.
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

// Tries the exact, case-sensitive names first, then a number, which counts only if it equals the
// value of a member in kStates.
std::optional<State> ParseState(std::u16string_view cell) {
    const std::u16string_view text = Trim(cell);
    for (const auto& [name, state] : kStates)
        if (text == name) return state;
    if (const std::optional<std::int32_t> number = ParseDecimal(text)) {
        for (const auto& entry : kStates)
            if (static_cast<std::int32_t>(entry.second) == *number) return entry.second;
    }
    return std::nullopt;
}

// The first language, from 0 up, whose name is the header without regard to case; 0 when none is.
LanguageId LanguageOfHeader(std::u16string_view header) {
    const std::u16string wanted = engine::ToUpperSimple(header);
    for (int id = 0; id <= kLastLanguageId; ++id) {
        const auto language = static_cast<LanguageId>(id);
        if (engine::ToUpperSimple(engine::Utf8To16(LanguageIdName(language))) == wanted) return language;
    }
    return LanguageId::Afrikaans;
}

std::string Quoted(std::u16string_view cell) { return "\"" + engine::Utf16To8(cell) + "\""; }

std::string RowText(size_t row) {
    return "row " + std::to_string(row) + " (line " + std::to_string(row + 1) + ")";
}

std::string CellText(size_t column, size_t row) {
    return "cell [" + std::to_string(column) + ", " + std::to_string(row) + "]";
}

bool IsEmptyRow(const CSVReader::Grid& grid, size_t row) {
    for (size_t column = 0; column < grid.Columns(); ++column)
        if (!grid.At(column, row).empty()) return false;
    return true;
}

// The row that a file ending with a line feed leaves empty: the rows of the table proper end before it.
bool IsEmptyLastLine(const CSVReader::Grid& grid, size_t row, const std::string& file) {
    // row + 2 == Rows() is the last row the parser loops visit. In a grid of 5 rows that is row 3;
    // an empty row 2 is not skipped, and in the category table its empty id stops the import.
    if (row + 2 != grid.Rows() || !IsEmptyRow(grid, row)) return false;
    engine::Log::Info(file + ": " + RowText(row) + " is empty (the table ends with an empty line); skipped");
    return true;
}

} // namespace

ParseLocalizationcCSV::ParseLocalizationcCSV(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path ParseLocalizationcCSV::FileOf(std::string_view table) const {
    return _folder / (std::string(table) + ".csv");
}

std::optional<CSVReader::Grid> ParseLocalizationcCSV::ReadGrid(std::string_view table) const {
    const std::filesystem::path file = FileOf(table);
    const std::optional<std::string> text = engine::FileIo::ReadText(file);
    if (!text) {
        engine::Log::Error(file.string() + ": the table is missing or unreadable");
        return std::nullopt;
    }
    return CSVReader::SplitCsvGridUtf8(*text, file.filename().string());
}

bool ParseLocalizationcCSV::NewMenuOption() {
    if (!ParseLocalizationForCategories()) return false;
    // The records themselves are dropped here; what remains of the run is its log and this result.
    return ParseLocalizationForLevels().has_value();
}

std::optional<std::vector<std::shared_ptr<Category>>> ParseLocalizationcCSV::ParseLocalizationForCategories() {
    const std::optional<CSVReader::Grid> grid = ReadGrid(CategoriesTable);
    if (!grid) return std::nullopt;
    const std::string file = FileOf(CategoriesTable).filename().string();

    std::vector<std::shared_ptr<Category>> categories;
    // Skips the header and stops before the grid's last row. The bound is written as row + 1
    // because Rows() - 1 would wrap around for an empty grid.
    for (size_t row = 1; row + 1 < grid->Rows(); ++row) {
        if (IsEmptyLastLine(*grid, row, file)) break;
        auto category = std::make_shared<Category>();

        const std::optional<std::int32_t> id = ParseDecimal(grid->At(0, row));
        if (!id) {
            engine::Log::Error(file + ": " + RowText(row) + ", " + CellText(0, row) + ": " + Quoted(grid->At(0, row)) +
                               " is not a decimal number; the import stops");
            return std::nullopt;
        }
        category->Id = *id;

        const std::optional<State> state = ParseState(grid->At(1, row));
        if (!state) {
            engine::Log::Error(file + ": " + RowText(row) + ", " + CellText(1, row) + ": " + Quoted(grid->At(1, row)) +
                               " names no StateOfCategories member; the import stops");
            return std::nullopt;
        }
        category->CategoryState = *state;

        for (size_t column = 2; column < grid->Columns(); ++column) {
            const std::u16string& cell = grid->At(column, row);
            auto field = std::make_shared<CategoryTranslatableField>();
            // Keeps what precedes the first semicolon: "Animals;x" gives "Animals". Without a
            // semicolon find returns npos and substr takes the whole cell.
            field->Name = cell.substr(0, cell.find(u';'));
            category->TranslatableFields.push_back(std::move(field));
        }
        // Logged before the move below, which leaves this pointer null.
        engine::Log::Info(engine::Utf16To8(category->ToString()));
        categories.push_back(std::move(category));
    }
    return categories;
}

std::optional<std::vector<std::shared_ptr<Level>>> ParseLocalizationcCSV::ParseLocalizationForLevels() {
    const std::optional<CSVReader::Grid> grid = ReadGrid(LevelsTable);
    if (!grid) return std::nullopt;
    const std::string file = FileOf(LevelsTable).filename().string();

    // The upper bounds of the two dimensions: -1 for an empty one.
    const auto upperBound = [](size_t count) { return std::to_string(static_cast<long long>(count) - 1); };
    engine::Log::Info("tableFromCSV.GetUpperBound(0) = " + upperBound(grid->Columns()));
    engine::Log::Info("tableFromCSV.GetUpperBound(1) = " + upperBound(grid->Rows()));

    // Headers are resolved once, not per row. The first two columns hold no words, but they get
    // filler entries so that the list can be indexed by grid column.
    std::vector<LanguageId> languages;
    for (size_t column = 0; column < grid->Columns(); ++column)
        languages.push_back(column < 2 ? LanguageId::Afrikaans : LanguageOfHeader(grid->At(column, 0)));

    std::vector<std::shared_ptr<Level>> levels;
    for (size_t row = 1; row + 1 < grid->Rows(); ++row) {
        if (IsEmptyLastLine(*grid, row, file)) break;
        auto level = std::make_shared<Level>();
        level->IsCompleted = false;
        FrozenList<LevelTranslatableField>::Items fields;
        for (size_t column = 2; column < grid->Columns(); ++column) {
            auto field = std::make_shared<LevelTranslatableField>();
            // Unlike a category name, the word is kept whole, semicolons and outer spaces
            // included. An empty cell still adds a field, so field i belongs to column i + 2.
            field->Word = grid->At(column, row);
            field->SystemAnalog = languages[column];
            fields.push_back(std::move(field));
        }
        level->TranslatableFields = std::move(fields);
        engine::Log::Info(engine::Utf16To8(LevelText(*level)));
        levels.push_back(std::move(level));
    }
    return levels;
}

std::u16string ParseLocalizationcCSV::LevelText(const Level& level) {
    std::u16string text = u"base.ToString() = GameData+Level; TranslatableFields[0].Word = ";
    // With no fields, or a null first one, the text ends after the equals sign.
    if (!level.TranslatableFields.empty() && level.TranslatableFields[0]) text += level.TranslatableFields[0]->Word;
    return text;
}
