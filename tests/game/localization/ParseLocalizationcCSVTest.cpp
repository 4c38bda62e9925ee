// The content-table import: records from both tables, its log, and where it stops.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlatformTestSupport.h"
#include "game/localization/ParseLocalizationcCSV.h"

namespace {

// Built from the source directory, so the tests find their tables whatever directory they are
// started from.
const std::filesystem::path kFixture =
    std::filesystem::path(LUMIVEX_SOURCE_DIR) / "tests/game/localization/fixtures/content";
const std::string kCategoriesFile = "Tessel - Lumivex - Categories.csv";
const std::string kLevelsFile = "Tessel - Lumivex - Levels.csv";

std::string U8(std::u16string_view text) { return engine::Utf16To8(text); }

// Error lines get the prefix "error: ", so one comparison covers the text, the order and the kind
// of each line.
std::vector<std::string> LogTexts() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::Lines()) out.push_back((line.error ? "error: " : "") + line.text);
    return out;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::Log::Clear();
        engine::Log::SetEcho(true);
    }
    // Both files are written even when a test looks at one, so that a missing file cannot be the
    // reason for a failure.
    void WriteTables(std::string_view categories, std::string_view levels) const {
        engine::test::WriteFile(folder / kCategoriesFile, categories);
        engine::test::WriteFile(folder / kLevelsFile, levels);
    }
    engine::test::TempDir folder;
};

TEST_F(ImportTest, TheFixtureTablesGiveTheirRecordsAndLogEachOne) {
    ParseLocalizationcCSV import(kFixture);
    // The result is empty when the import stops and otherwise holds the records in table order, so
    // has_value is asserted before the records are read.
    const auto categories = import.ParseLocalizationForCategories();
    ASSERT_TRUE(categories.has_value());
    ASSERT_EQ(categories->size(), 3u);

    const Category& nature = *(*categories)[0];
    EXPECT_EQ(nature.Id, 3);
    EXPECT_EQ(nature.CategoryState, ConstantsManager::StateOfCategories::OPENED);
    ASSERT_EQ(nature.TranslatableFields.size(), 2u);
    EXPECT_EQ(U8(nature.TranslatableFields[0]->Name), "Природа"); // cut at ";"
    EXPECT_EQ(U8(nature.TranslatableFields[1]->Name), "Nature");
    // The category fields carry Afrikaans, the same value a level column gets when its header
    // names no language.
    for (const auto& field : nature.TranslatableFields) EXPECT_EQ(field->SystemAnalog, LanguageId::Afrikaans);
    EXPECT_EQ(U8((*categories)[1]->TranslatableFields[1]->Name), "Animals");
    EXPECT_EQ((*categories)[1]->CategoryState, ConstantsManager::StateOfCategories::FREE);
    EXPECT_EQ((*categories)[2]->CategoryState, ConstantsManager::StateOfCategories::WITH_DISCOUNT); // by number

    const auto levels = import.ParseLocalizationForLevels();
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 2u);
    // The first two columns of a level row give no word; the fields start with the third, so field
    // 0 belongs to the header in column 2.
    const Level& cat = *(*levels)[0];
    EXPECT_FALSE(cat.IsCompleted);
    ASSERT_EQ(cat.TranslatableFields.size(), 3u);
    const std::array<std::pair<const char*, LanguageId>, 3> expected{{
        {"Кот", LanguageId::Russian},     // header "russian" in lower case
        {"Cat", LanguageId::English},
        {"vIghro'", LanguageId::Afrikaans}, // header names no language
    }};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(U8(cat.TranslatableFields[i]->Word), expected[i].first);
        EXPECT_EQ(cat.TranslatableFields[i]->SystemAnalog, expected[i].second);
    }
    EXPECT_EQ(U8((*levels)[1]->TranslatableFields[0]->Word), "Собака");
    // An empty cell still gives a field with an empty word, so the fields stay in step with the
    // header columns.
    EXPECT_EQ(U8((*levels)[1]->TranslatableFields[2]->Word), "");

    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "base.ToString() = GameData+Category; TranslatableFields[0].Name = Природа",
                              "base.ToString() = GameData+Category; TranslatableFields[0].Name = Животные",
                              "base.ToString() = GameData+Category; TranslatableFields[0].Name = Города",
                              kCategoriesFile + ": row 4 (line 5) is empty (the table ends with an empty line); skipped",
                              "tableFromCSV.GetUpperBound(0) = 4",
                              "tableFromCSV.GetUpperBound(1) = 4",
                              "base.ToString() = GameData+Level; TranslatableFields[0].Word = Кот",
                              "base.ToString() = GameData+Level; TranslatableFields[0].Word = Собака",
                              kLevelsFile + ": row 3 (line 4) is empty (the table ends with an empty line); skipped",
                          }));
}

TEST_F(ImportTest, HeaderNamesMatchWithoutRegardToCase) {
    // The categories file is only a filler here, since this test reads the levels alone.
    WriteTables("Id,State,Russian\n1,OPENED,x",
                "a,b,RUSSIAN,german,eNgLiSh,Englis,ChineseTraditional,,Unknown\n"
                "-,-,1,2,3,4,5,6,7\n"
                "-,-,1,2,3,4,5,6,7,8");
    const auto levels = ParseLocalizationcCSV(folder.path()).ParseLocalizationForLevels();
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 2u);
    std::vector<LanguageId> languages;
    // The second row has eight words for seven language headers. The eighth has no header above it
    // and gets Afrikaans, like the misspelt "Englis" and the empty header. "Unknown" is a member's
    // name and is matched as such.
    for (const auto& field : (*levels)[1]->TranslatableFields) languages.push_back(field->SystemAnalog);
    EXPECT_EQ(languages, (std::vector<LanguageId>{LanguageId::Russian, LanguageId::German, LanguageId::English,
                                                  LanguageId::Afrikaans, LanguageId::ChineseTraditional,
                                                  LanguageId::Afrikaans, LanguageId::Unknown,
                                                  LanguageId::Afrikaans}));
    // A table without a trailing line feed has no empty last row to report.
    for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("empty"), std::string::npos) << line;
}

// One damaged category table with the message it must give. The message leaves out the file name,
// which the test puts in front.
struct BadCell {
    const char* name;
    const char* categories;
    const char* message;
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BadCell& c, std::ostream* os) { *os << c.name; }

class ImportBadCellTest : public ImportTest, public ::testing::WithParamInterface<BadCell> {};

TEST_P(ImportBadCellTest, ABadCellStopsTheCommandBeforeTheLevelTable) {
    WriteTables(GetParam().categories, "a,b,English\n-,-,Cat\n");
    ParseLocalizationcCSV import(folder.path());
    // The menu command reads the categories first and the levels only after they succeeded. The
    // level table is well formed, so the one error must come from the categories.
    EXPECT_FALSE(import.NewMenuOption());
    const std::vector<std::string> errors = engine::Log::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kCategoriesFile + ": " + GetParam().message);
    // The level import logs its table bounds with this word, so its absence shows that the level
    // table was not begun.
    for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("tableFromCSV"), std::string::npos) << line;
}

// A cell is named column first, then row: "x3" in the first column of the second data row is [0,
// 2]. 2147483648 is one more than a signed 32-bit number holds. An empty row is skipped at the end
// of a table but is an error in the middle. State names, unlike language headers, must match in
// case. GoogleTest takes the case names into the test names, so they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportBadCellTest,
    ::testing::Values(
        BadCell{"NotANumber", "Id,State,Ru\n1,OPENED,a\nx3,OPENED,b\n",
                "row 2 (line 3), cell [0, 2]: \"x3\" is not a decimal number; the import stops"},
        BadCell{"Fraction", "Id,State,Ru\n1.5,OPENED,a\n",
                "row 1 (line 2), cell [0, 1]: \"1.5\" is not a decimal number; the import stops"},
        BadCell{"TooLarge", "Id,State,Ru\n2147483648,OPENED,a\n",
                "row 1 (line 2), cell [0, 1]: \"2147483648\" is not a decimal number; the import stops"},
        BadCell{"EmptyRowInside", "Id,State,Ru\n\n1,OPENED,a\n",
                "row 1 (line 2), cell [0, 1]: \"\" is not a decimal number; the import stops"},
        BadCell{"StateInLowerCase", "Id,State,Ru\n1,opened,a\n",
                "row 1 (line 2), cell [1, 1]: \"opened\" names no StateOfCategories member; the import stops"},
        BadCell{"StateNumberNoMember", "Id,State,Ru\n1,7,a\n",
                "row 1 (line 2), cell [1, 1]: \"7\" names no StateOfCategories member; the import stops"},
        BadCell{"EmptyState", "Id,State,Ru\n1,,a\n",
                "row 1 (line 2), cell [1, 1]: \"\" names no StateOfCategories member; the import stops"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, NumbersMayCarrySpacesAndASign) {
    // Spaces and a tab around a cell are ignored, for the number as well as for the state name.
    // The second row ends in a carriage return and a line feed, and its state is given as the
    // number 0, which stands for DEFAULT.
    WriteTables("Id,State,Ru\n 12 ,\tHIT_OFFER ,a\n-1,0,b\r\n+4,OPENED,c\n", "a,b,English\n");
    const auto categories = ParseLocalizationcCSV(folder.path()).ParseLocalizationForCategories();
    ASSERT_TRUE(categories.has_value());
    ASSERT_EQ(categories->size(), 3u);
    EXPECT_EQ((*categories)[0]->Id, 12);
    EXPECT_EQ((*categories)[0]->CategoryState, ConstantsManager::StateOfCategories::HIT_OFFER);
    EXPECT_EQ((*categories)[1]->Id, -1);
    EXPECT_EQ((*categories)[1]->CategoryState, ConstantsManager::StateOfCategories::DEFAULT);
    EXPECT_EQ((*categories)[2]->Id, 4);
}

TEST_F(ImportTest, AMissingTableIsOneErrorNamingTheFile) {
    ParseLocalizationcCSV import(folder.path());
    // Both tables are missing, but the command stops at the first, so the error names the
    // categories alone.
    EXPECT_FALSE(import.NewMenuOption());
    EXPECT_EQ(engine::Log::ErrorLines(),
              std::vector<std::string>{(folder / kCategoriesFile).string() + ": the table is missing or unreadable"});

    // The log is emptied so that the second comparison sees just the error of the second run,
    // where the categories are read and the levels are still missing.
    engine::Log::Clear();
    engine::test::WriteFile(folder / kCategoriesFile, "Id,State,Ru\n1,OPENED,a\n");
    EXPECT_FALSE(import.NewMenuOption());
    EXPECT_EQ(engine::Log::ErrorLines(),
              std::vector<std::string>{(folder / kLevelsFile).string() + ": the table is missing or unreadable"});
}

TEST_F(ImportTest, DamagedTablesCostOnlyTheDamagedCells) {
    // The table starts with a UTF-8 byte order mark, and its first name has a quote that is not
    // closed and the byte FF, which is not valid UTF-8. A hex escape in C++ swallows the hex
    // digits after it, so the text following one here must not begin with 0 to 9 or A to F.
    WriteTables("\xEF\xBB\xBFId,State,Ru,En,De,Fr\n1,OPENED,\"Зве\xFFри\n2,FREE,b\n",
                "a,b,English,German,French\n-,-,\"Cat\n-,-,Dog,Hund\r\n");
    ParseLocalizationcCSV import(folder.path());
    const auto categories = import.ParseLocalizationForCategories();
    ASSERT_TRUE(categories.has_value());
    ASSERT_EQ(categories->size(), 2u);
    // The lone quote is kept as text and the bad byte becomes U+FFFD, written here as EF BF BD.
    // The row still ends at its line feed, so the quote does not pull the second row into this
    // cell.
    EXPECT_EQ(U8((*categories)[0]->TranslatableFields[0]->Name), "\"Зве\xEF\xBF\xBDри");
    EXPECT_EQ(U8((*categories)[1]->TranslatableFields[0]->Name), "b");
    const auto levels = import.ParseLocalizationForLevels();
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(U8((*levels)[0]->TranslatableFields[0]->Word), "\"Cat");
    // The carriage return before the line feed does not become part of the last word.
    EXPECT_EQ(U8((*levels)[1]->TranslatableFields[1]->Word), "Hund");
}

// The command-line tool, as the authors run it.
class ImportToolTest : public ImportTest {
protected:
    struct Run {
        // Stays -1 when the tool could not be started or did not end by itself, a value that no
        // normal exit gives.
        int status = -1;
        std::string out;
    };
    static Run RunTool(const std::string& args) {
        const std::filesystem::path tool = std::filesystem::path(LUMIVEX_CONTENT_TOOL);
        Run run;
        // The command goes through the shell, so the path stands in quotes in case it holds
        // spaces, and callers quote the paths in their arguments likewise. The error stream is
        // thrown away; out holds the standard output alone.
        std::FILE* pipe = ::popen(("'" + tool.string() + "' " + args + " 2>/dev/null").c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        // Reads pieces of up to 4096 bytes until fread gives 0, at the end of the output. Only the
        // n bytes just read are appended, as the rest of the buffer may be from an earlier piece.
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
        // Waits for the tool to end and gives a wait status, not the exit code; the macros take
        // the code out of it.
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    void SetUp() override {
        ImportTest::SetUp();
        // A skip in SetUp keeps the test body from running, so a build without the tool does not
        // count as a failure.
        if (!std::filesystem::exists(std::filesystem::path(LUMIVEX_CONTENT_TOOL)))
            GTEST_SKIP() << "lumivex-content is not built";
    }
};

TEST_F(ImportToolTest, PrintsTheLogAndTellsSuccessByItsStatus) {
    const Run ok = RunTool("import --content '" + kFixture.string() + "'");
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("base.ToString() = GameData+Category; TranslatableFields[0].Name = Природа\n"),
              std::string::npos)
        << ok.out;
    EXPECT_NE(ok.out.find("base.ToString() = GameData+Level; TranslatableFields[0].Word = Собака\n"), std::string::npos);

    WriteTables("Id,State,Ru\nx,OPENED,a\n", "a,b,En\n");
    const Run bad = RunTool("import --content '" + folder.path().string() + "'");
    EXPECT_EQ(bad.status, 1);
    // The whole output is compared, so the tool must print the one error and nothing about the
    // level table.
    EXPECT_EQ(bad.out, "error: " + kCategoriesFile +
                           ": row 1 (line 2), cell [0, 1]: \"x\" is not a decimal number; the import stops\n");

    // Status 1 means the import ran and failed, here on a folder that does not exist. Status 2
    // means the command line was not understood: an unknown option, an unknown command or no
    // command.
    EXPECT_EQ(RunTool("import --content '" + (folder / "nowhere").string() + "'").status, 1);
    EXPECT_EQ(RunTool("import --bogus").status, 2);
    EXPECT_EQ(RunTool("frobnicate").status, 2);
    EXPECT_EQ(RunTool("").status, 2);
}

} // namespace
