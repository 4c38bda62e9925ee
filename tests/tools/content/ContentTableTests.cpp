// Reading a content table: the faults an author makes in a spreadsheet export, each at its row and
// column, and the tables in sections.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "tools/content/ContentReader.h"
#include "tools/content/ContentTable.h"
#include "tools/content/OutputManifest.h"

using namespace content_test;

namespace {

// The problem list gathers over all the calls, so it has to be checked for emptiness before the
// third text adds its fault.
TEST(ContentTableTest, AFinalLineFeedEndsTheTableButAnEmptyRowInsideIsAProblem) {
    ContentProblems problems;
    const ContentTable tidy = ContentTable::FromText("t.csv", "A,B\n1,2\n3,4\n", problems);
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    // End is one past the last row: the header is row 0 and the data rows are 1 and 2, which gives
    // 3.
    EXPECT_EQ(tidy.End(), 3u);
    const ContentTable bare = ContentTable::FromText("t.csv", "A,B\n1,2\n3,4", problems);
    EXPECT_EQ(bare.End(), 3u);
    // The lines are "A,B", "1,2", "" and "3,4", so the empty one is row 2. The fault belongs to
    // the whole row, so the problem carries no column.
    ContentTable::FromText("t.csv", "A,B\n1,2\n\n3,4", problems);
    EXPECT_TRUE(Has(problems, "t.csv", 2, std::nullopt, "the row is empty")) << Describe(problems);
}

TEST(ContentTableTest, SpreadsheetFaultsAreReportedAtTheirCell) {
    ContentProblems problems;
    // One fault to a row: row 1 has a space after its comma, row 2 a quoted cell, row 3 two bytes
    // that cannot occur in UTF-8, and row 4 an "e" followed by the combining accent U+0301 (bytes
    // CC 81) instead of the single letter é.
    ContentTable::FromText("t.csv", "Key,English\none, spaced\n\"quoted\",x\nbad,\xFF\xFE\ndecomposed,Cafe\xCC\x81",
                           problems);
    EXPECT_TRUE(Has(problems, "t.csv", 1, 1, "has spaces around it")) << Describe(problems);
    EXPECT_TRUE(Has(problems, "t.csv", 2, std::nullopt, "holds a quote")) << Describe(problems);
    EXPECT_TRUE(Has(problems, "t.csv", 3, std::nullopt, "not valid UTF-8")) << Describe(problems);
    EXPECT_TRUE(Has(problems, "t.csv", 4, 1, "composed form")) << Describe(problems);
    // The first check above makes sure that there is a problem in row 1 for this loop to look at.
    for (const ContentProblem& p : problems) {
        if (p.row == 1u) {
            EXPECT_EQ(p.columnName, "English");
        }
    }
}

TEST(ContentTableTest, QuotedTextsAreAllowedWhereTheGameReadsThem) {
    ContentProblems problems;
    const ContentTable table = ContentTable::FromText("English.csv", "Key,English\nmessage,\"One, two\"", problems,
                                                      ContentTable::Quotes::Allowed);
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    // The comma inside the quotes does not split the cell, and the quotes themselves are dropped.
    EXPECT_EQ(table.At(1, 1), u"One, two");
}

TEST(ContentTableTest, SectionsTakeTheirColumnsFromTheKindRowAboveThem) {
    ContentProblems problems;
    const ContentTable table = ContentTable::FromText("s.csv",
                                                      "Kind,Id,Price\n"
                                                      "Category,0,10\n"
                                                      "Kind,Coins\n"
                                                      "Player,5,extra",
                                                      problems);
    const auto sections = table.Sections(problems);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].kind, u"Category");
    EXPECT_EQ(sections[0].ColumnOf(table, u"Price"), 2u);
    EXPECT_EQ(sections[1].kind, u"Player");
    EXPECT_EQ(sections[1].rows, (std::vector<size_t>{3}));
    // Columns do not carry over from an earlier section: Price belongs to the Kind row 0, while
    // row 2 names just Kind and Coins. For the same reason "extra" in row 3, column 2 is a cell
    // without a header.
    EXPECT_EQ(sections[1].ColumnOf(table, u"Price"), std::nullopt);
    EXPECT_TRUE(Has(problems, "s.csv", 3, 2, "has no header in row 2")) << Describe(problems);
}

TEST(ContentReaderTest, TheSettingsNeedTheirColumnsAndARowPerCategory) {
    engine::test::TempDir dir;
    engine::test::WriteFile(dir / kCategories, "Id,State,Russian\n0,OPENED,Животные\n1,OPENED,Спорт");
    engine::test::WriteFile(dir / kLevels, "Category,Picture,Russian\nAnimals,noto:cat-face,Кот");
    // Row 0 lacks TypeOfPrice and row 3 misspells a language in column 3. The Player row and a row
    // for category 1 are absent altogether, so those two problems have neither row nor column.
    engine::test::WriteFile(dir / kSettings,
                            "Kind,Id,Price,NamePictureForLevels\n"
                            "Category,0,0,Animals\n"
                            "Kind,FullIconName,EnglishFullName,SystemAnalog,Picture\n"
                            "Language,Russian,Russian,Rusian,flag:ru-4x3");
    engine::test::WriteFile(dir / kPictures, "Kind,Folder,Picture,From,To\nCategory,Animals,noto:paw-prints,#fff,#000000");
    ContentProblems problems;
    ContentReader::Read(dir.path(), problems);
    EXPECT_TRUE(Has(problems, kSettings, 0, std::nullopt, "need a column \"TypeOfPrice\"")) << Describe(problems);
    EXPECT_TRUE(Has(problems, kSettings, 3, 3, "\"Rusian\" is no language name")) << Describe(problems);
    EXPECT_TRUE(Has(problems, kSettings, std::nullopt, std::nullopt, "no Player row")) << Describe(problems);
    EXPECT_TRUE(Has(problems, kSettings, std::nullopt, std::nullopt, "no Category row for category 1"))
        << Describe(problems);
    EXPECT_TRUE(Has(problems, kPictures, 1, 1, "picture folder of no category")) << Describe(problems);
}

TEST(OutputManifestTest, ADamagedRecordNeverRemovesAFileOutsideItsFolder) {
    engine::test::TempDir dir;
    engine::test::WriteFile(dir / "outside.txt", "keep me");
    // The first path climbs out of "out" and the second is absolute. The file name carries the
    // step name "step" that the manifest below is opened with.
    engine::test::WriteFile(dir / "out/.lumivex-step.manifest", "0123\t../outside.txt\n0123\t/etc/hostname\n");
    OutputManifest manifest(dir / "out", "step");
    EXPECT_EQ(manifest.StaleCount(), 0u);
    ASSERT_TRUE(manifest.Finish());
    EXPECT_TRUE(std::filesystem::exists(dir / "outside.txt"));
}

} // namespace
