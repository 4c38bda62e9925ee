#pragma once
// Helpers of the content-tool tests: a copy of the shipped content to break one cell at a time, a tiny
// table set, and problem lookups.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"
#include "tools/content/ContentProblem.h"

namespace content_test {

inline const std::filesystem::path kSourceContent = std::filesystem::path(LUMIVEX_SOURCE_DIR) / "content";
inline const std::filesystem::path kSourceResources = std::filesystem::path(LUMIVEX_SOURCE_DIR) / "resources";
inline const std::filesystem::path kGenerated = LUMIVEX_GENERATED_RESOURCE_DIR;
inline const std::filesystem::path kPacks = LUMIVEX_PACK_DIR;
inline const std::filesystem::path kTool = LUMIVEX_CONTENT_TOOL;

inline constexpr const char* kLevels = "Tessel - Lumivex - Levels.csv";
inline constexpr const char* kCategories = "Tessel - Lumivex - Categories.csv";
inline constexpr const char* kSettings = "Tessel - Lumivex - Settings.csv";
inline constexpr const char* kPictures = "Tessel - Lumivex - Pictures.csv";

// The shipped tables, recipes and localisation tables in a scratch folder: <root>/content and
// <root>/resources/Localization.
inline void CopyShippedContent(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "content/sounds");
    fs::create_directories(root / "resources/Localization");
    for (const auto& entry : fs::directory_iterator(kSourceContent))
        if (entry.path().extension() == ".csv") fs::copy_file(entry.path(), root / "content" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(kSourceContent / "sounds"))
        fs::copy_file(entry.path(), root / "content/sounds" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(kSourceResources / "Localization"))
        fs::copy_file(entry.path(), root / "resources/Localization" / entry.path().filename());
}

inline std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

inline std::string Join(const std::vector<std::string>& parts, char by) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, by) : std::string()) + parts[i];
    return out;
}

// Table row r is line r of the file, counted from 0.
inline std::string Cell(const std::filesystem::path& file, size_t row, size_t column) {
    return Split(Split(engine::test::ReadFile(file), '\n').at(row), ',').at(column);
}

inline void SetCell(const std::filesystem::path& file, size_t row, size_t column, const std::string& text) {
    std::vector<std::string> lines = Split(engine::test::ReadFile(file), '\n');
    std::vector<std::string> cells = Split(lines.at(row), ',');
    cells.at(column) = text;
    lines[row] = Join(cells, ',');
    engine::test::WriteFile(file, Join(lines, '\n'));
}

inline void SetLine(const std::filesystem::path& file, size_t row, const std::string& text) {
    std::vector<std::string> lines = Split(engine::test::ReadFile(file), '\n');
    lines.at(row) = text;
    engine::test::WriteFile(file, Join(lines, '\n'));
}

inline void EraseLine(const std::filesystem::path& file, size_t row) {
    std::vector<std::string> lines = Split(engine::test::ReadFile(file), '\n');
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(row));
    engine::test::WriteFile(file, Join(lines, '\n'));
}

// The first line of a table whose cells start with these.
inline size_t RowStarting(const std::filesystem::path& file, const std::string& start) {
    const std::vector<std::string> lines = Split(engine::test::ReadFile(file), '\n');
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return i;
    return static_cast<size_t>(-1);
}

inline std::string Describe(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += "\n  " + p.ToString();
    return out.empty() ? "\n  (no problem)" : out;
}

// Whether a problem is at that place and its message holds the fragment; an unset row or column
// matches only a problem without one.
inline bool Has(const ContentProblems& problems, const std::string& file, std::optional<size_t> row,
                std::optional<size_t> column, const std::string& fragment) {
    return std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
        return p.file == file && p.row == row && p.column == column && p.message.find(fragment) != std::string::npos;
    });
}

} // namespace content_test
