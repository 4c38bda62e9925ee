/*
 * Checks the localisation tables in two passes. The first loads each language's table and looks at
 * it alone: header, empty cells, stray cells and repeated keys. The second compares the tables
 * with each other, and it has to wait for the first because the set of wanted keys is gathered
 * from all of them. A table that cannot be loaded takes no part in the second pass.
 */
#include "tools/content/LocalizationValidator.h"

#include <map>
#include <set>

#include "engine/core/Utf.h"
#include "tools/content/ContentRules.h"
#include "tools/content/ContentTable.h"

namespace {

// The "{n}" parameters a text uses.
std::set<std::u16string> Parameters(std::u16string_view text) {
    // A set ignores order and repetition, so a translation may move or repeat a parameter: "{1}
    // {0} {0}" and "{0} {1}" compare equal.
    std::set<std::u16string> out;
    // The search goes on one character after the opening brace, not after the closing one. In
    // "{{0}" the first brace encloses "{0" and is passed over, and the second still yields "{0}".
    for (size_t open = text.find(u'{'); open != std::u16string_view::npos; open = text.find(u'{', open + 1)) {
        const size_t close = text.find(u'}', open);
        if (close == std::u16string_view::npos) break;
        const std::u16string_view inside = text.substr(open + 1, close - open - 1);
        // Only digits count, so "{}" and "{name}" are taken as plain text.
        bool digits = !inside.empty();
        for (const char16_t c : inside) digits = digits && c >= u'0' && c <= u'9';
        if (digits) out.insert(std::u16string(text.substr(open, close - open + 1)));
    }
    return out;
}

std::string Join(const std::set<std::u16string>& items) {
    std::string out;
    for (const std::u16string& item : items) out += (out.empty() ? "" : " ") + engine::Utf16To8(item);
    return out.empty() ? "none" : out;
}

// One table that passed loading, with the name used for it in problems. When a key is repeated,
// keys holds the row where it came first.
struct LoadedTable {
    std::string file;
    ContentTable table;
    // key -> row
    std::map<std::u16string, size_t> keys;
};

} // namespace

void LocalizationValidator::Check(const std::filesystem::path& folder, const content::Model& model,
                                  ContentProblems& problems) {
    std::vector<LoadedTable> tables;
    for (const content::Language& language : model.languages) {
        const std::string name = std::string(LanguageIdName(language.id));
        const std::string file = "Localization/" + name + ".csv";
        std::optional<ContentTable> table =
            ContentTable::Load(folder / (name + ".csv"), problems, ContentTable::Quotes::Allowed, file);
        if (!table) continue;
        LoadedTable loaded{file, std::move(*table), {}};
        // Refers to the table inside loaded, so it must not be used after loaded is moved into the
        // list at the end of the loop.
        const ContentTable& t = loaded.table;
        if (t.Utf8(0, 0) != "Key" || t.Utf8(1, 0) != name)
            t.Report(problems, 0, std::nullopt, "the header must be Key," + name);
        for (size_t row = 1; row < t.End(); ++row) {
            if (t.IsEmptyRow(row)) continue;
            const std::u16string& key = t.At(0, row);
            if (key.empty()) {
                t.Report(problems, row, 0, "the key is empty");
                continue;
            }
            if (t.At(1, row).empty()) t.Report(problems, row, 1, "the text of \"" + engine::Utf16To8(key) + "\" is empty");
            // An unquoted comma splits a text: Key1,Hello, world puts " world" in the third
            // column, and it would be lost without this report.
            for (size_t column = 2; column < t.Columns(); ++column)
                if (!t.At(column, row).empty())
                    t.Report(problems, row, column, "a cell past the text; a comma in a text needs quotes");
            // emplace leaves the first row in place, so a third copy of a key is also reported
            // against the first one.
            if (const auto [it, inserted] = loaded.keys.emplace(key, row); !inserted)
                t.Report(problems, row, 0,
                         "the key \"" + engine::Utf16To8(key) + "\" is already in row " + std::to_string(it->second));
        }
        tables.push_back(std::move(loaded));
    }

    // Every key any table holds, and the ones the game asks for by itself.
    std::map<std::u16string, std::string> wanted;
    // The reason stored with a key ends up in the message. Here the first table that holds the key
    // supplies it.
    for (const LoadedTable& t : tables)
        for (const auto& entry : t.keys) wanted.emplace(entry.first, "it is in " + t.file);
    // Assignment replaces the reason found above with the more telling one, and the keys the game
    // asks for below replace it again.
    for (const content::Category& category : model.categories)
        if (const content::FolderRule* rule = content::RuleOfFolder(category.folder))
            wanted[engine::Utf8To16(rule->titleKey)] = "it is the title of the category " +
                                                        engine::Utf16To8(rule->russianName);
    for (const std::string_view key : content::kLogicKeys)
        wanted[engine::Utf8To16(key)] = "the game asks for it itself";

    // The pointer goes into the vector, so it is taken only after the last table has been added;
    // growing the vector later would leave it dangling.
    const LoadedTable* english = nullptr;
    for (const LoadedTable& t : tables)
        if (t.file == "Localization/English.csv") english = &t;

    for (const LoadedTable& t : tables) {
        for (const auto& [key, why] : wanted)
            if (!t.keys.contains(key))
                problems.push_back({t.file, std::nullopt, std::nullopt, {},
                                    "the key \"" + engine::Utf16To8(key) + "\" is missing (" + why + ")"});
        // The parameters are measured against the English text, so without that table only the
        // missing keys are reported.
        if (!english || &t == english) continue;
        for (const auto& [key, row] : t.keys) {
            const auto base = english->keys.find(key);
            // A key that English lacks has nothing to compare with, and it is reported as missing
            // from the English table anyway.
            if (base == english->keys.end()) continue;
            const std::set<std::u16string> mine = Parameters(t.table.At(1, row));
            const std::set<std::u16string> theirs = Parameters(english->table.At(1, base->second));
            if (mine != theirs)
                t.table.Report(problems, row, 1,
                               "the text uses the parameters " + Join(mine) + ", the English one " + Join(theirs));
        }
    }
}
