#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Category.h"
#include "game/data/Level.h"
#include "game/localization/CSVReader.h"

// The content-table import: reads the category and level tables, turns every row into a record and
// logs each record, so that the authors can check the tables. It stores nothing.
class ParseLocalizationcCSV {
public:
    static constexpr std::string_view CategoriesTable = "Tessel - Lumivex - Categories";
    static constexpr std::string_view LevelsTable = "Tessel - Lumivex - Levels";

    // The tables are `<folder>/<table name>.csv`.
    explicit ParseLocalizationcCSV(std::filesystem::path folder);

    // Categories, then levels; false (with one error line) when a table is missing or has a bad
    // cell, and then nothing after it is read.
    bool NewMenuOption();
    // Null on failure, logged as the file, row and cell.
    std::optional<std::vector<std::shared_ptr<Category>>> ParseLocalizationForCategories();
    std::optional<std::vector<std::shared_ptr<Level>>> ParseLocalizationForLevels();

    // "base.ToString() = GameData+Level; TranslatableFields[0].Word = <first word>".
    static std::u16string LevelText(const Level& level);

private:
    std::optional<CSVReader::Grid> ReadGrid(std::string_view table) const;
    std::filesystem::path FileOf(std::string_view table) const;

    std::filesystem::path _folder = {};
};
