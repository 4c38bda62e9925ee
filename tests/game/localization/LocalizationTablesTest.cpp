// The shipped localisation tables, read the way the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/localization/CSVReader.h"

namespace {


// These are also the file names without their ending. English must stay in the list, because the
// tests use it as the reference and look it up with at(), which throws if it is absent.
const std::vector<std::string> kLanguages = {"English", "Russian", "German", "French", "Spanish"};

// Problems are collected and not asserted on the spot, so one run reports everything that is wrong
// in a table.
struct Table {
    std::map<std::string, std::string> texts = {}; // key -> text, both UTF-8 for readable failures
    std::vector<std::string> problems = {};
};

// Reads a table like the localisation manager: row 0 is the header, column 0 the key, column 1 the
// text. Anything a translator could get wrong in the file is collected as a problem.
Table LoadTable(const std::string& language) {
    Table table;
    // The source folder comes in as a macro from the build, so the result does not depend on the
    // directory the tests are started from.
    const std::string path = std::string(LUMIVEX_SOURCE_DIR) + "/resources/Localization/" + language + ".csv";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        table.problems.push_back("missing file " + path);
        return table;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    // Cleared before parsing so that the lines gathered below come from this table alone, and
    // again afterwards so they don't reach the next one.
    engine::Log::Clear();
    const CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8(bytes, "Localization/" + language);
    for (const engine::Log::Line& line : engine::Log::Lines()) table.problems.push_back("log: " + line.text);
    engine::Log::Clear();
    if (grid.Columns() != 2)
        table.problems.push_back(std::to_string(grid.Columns()) + " columns: a text with a comma is not quoted");

    // A row with neither key nor text is skipped without complaint. A row with an empty text is
    // reported but still stored, so it does not show up a second time as a missing key.
    for (size_t row = 1; row < grid.Rows(); ++row) {
        const std::string key = engine::Utf16To8(grid.At(0, row));
        const std::string text = engine::Utf16To8(grid.At(1, row));
        if (key.empty()) {
            if (!text.empty()) table.problems.push_back("row " + std::to_string(row) + " has a text but no key");
            continue;
        }
        if (text.empty()) table.problems.push_back("key " + key + " has an empty text");
        if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
            table.problems.push_back("key " + key + " has spaces around its text");
        // emplace leaves an existing entry alone, so the first text stays, as it does in the
        // manager.
        if (!table.texts.emplace(key, text).second) table.problems.push_back("key " + key + " repeated");
    }
    return table;
}

// Returns a set, so order and repetition don't count: "{1} of {0}, {0}" gives {0} and {1}. A
// translation may move a placeholder within the sentence.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) found.insert(it->str());
    return found;
}

class LocalizationTables : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the files are read a single time and the
    // tests share the result. Echo is off meanwhile; parser messages still reach the problems list
    // through Log::Lines.
    static void SetUpTestSuite() {
        engine::Log::SetEcho(false);
        for (const std::string& language : kLanguages) tables_[language] = LoadTable(language);
        engine::Log::SetEcho(true);
    }
    static std::map<std::string, Table> tables_;
};

// A static member that is not inline needs this definition outside the class; SetUpTestSuite fills
// it.
std::map<std::string, Table> LocalizationTables::tables_;

TEST_F(LocalizationTables, EveryTableReadsCleanly) {
    for (const std::string& language : kLanguages) {
        const Table& table = tables_.at(language);
        // The lambda that joins the problems runs only when the check fails.
        EXPECT_TRUE(table.problems.empty()) << language << ":\n" << [&] {
            std::ostringstream out;
            for (const std::string& p : table.problems) out << "  " << p << "\n";
            return out.str();
        }();
        EXPECT_FALSE(table.texts.empty()) << language;
    }
}

TEST_F(LocalizationTables, AllTablesHaveTheEnglishKeys) {
    std::set<std::string> english;
    for (const auto& [key, text] : tables_.at("English").texts) english.insert(key);
    for (const std::string& language : kLanguages) {
        std::set<std::string> keys;
        for (const auto& [key, text] : tables_.at(language).texts) keys.insert(key);
        // Checked in both directions, since a table could lack one key and have another that
        // English doesn't.
        for (const std::string& key : english) EXPECT_TRUE(keys.count(key)) << language << " lacks " << key;
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << language << " has extra " << key;
    }
}

TEST_F(LocalizationTables, KeysAreLowerCase) {
    // regex_match must cover the whole key: "done" passes, "Done" and "2nd" do not. Checking
    // English is enough, as the test above holds the other tables to the same keys.
    static const std::regex lowerKey("[a-z][a-z0-9_]*");
    for (const auto& [key, text] : tables_.at("English").texts)
        EXPECT_TRUE(std::regex_match(key, lowerKey)) << key;
}

TEST_F(LocalizationTables, KeysTheGameSetsItselfArePresent) {
    const std::vector<std::string> required = {"animals", "sport",  "food",  "nature", "cities",
                                               "literature", "personalities", "music", "flags",
                                               "films", "done", "get_category_for_coins_message"};
    for (const std::string& language : kLanguages)
        for (const std::string& key : required) EXPECT_TRUE(tables_.at(language).texts.count(key)) << language << " " << key;
}

TEST_F(LocalizationTables, TranslationsKeepThePlaceholders) {
    const std::map<std::string, std::string>& english = tables_.at("English").texts;
    ASSERT_TRUE(english.count("get_category_for_coins_message"));
    // Pins down the English text first; if it had lost its {0}, translations without one would
    // match it and pass.
    EXPECT_EQ(Placeholders(english.at("get_category_for_coins_message")), std::set<std::string>{"{0}"});
    for (const std::string& language : kLanguages) {
        for (const auto& [key, text] : tables_.at(language).texts) {
            // Keys unknown to English are reported by AllTablesHaveTheEnglishKeys; here at() would
            // throw on them.
            if (!english.count(key)) continue;
            EXPECT_EQ(Placeholders(text), Placeholders(english.at(key))) << language << " " << key << ": " << text;
        }
    }
}

} // namespace
