/*
 * Tests the CSV reader at three levels: single lines, whole grids and damaged input. Hand-written
 * cases state the rule, and generated text is run through both the reader and the regex reference,
 * which must agree cell for cell. The damage tests also read the engine log, which is shared
 * state, so they start from an empty one and expect an exact number of lines. The last test checks
 * the shape and contents of very wide and long tables.
 */
#include "game/localization/CSVReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/localization/CsvRegexReference.h"

namespace {

using Cells = std::vector<std::u16string>;

// Readable form of a line for failure messages: control characters and non-ASCII as \u escapes.
std::string Escaped(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out.push_back(static_cast<char>(unit));
        } else {
            // A 16-bit unit needs at most four hex digits, so the longest text is six characters
            // and a terminator.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
            out += buffer;
        }
    }
    return out;
}

// Damaged input is expected to log; keep it off the console and out of the next test.
struct QuietLog {
    QuietLog() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~QuietLog() {
        engine::Log::Clear();
        engine::Log::SetEcho(true);
    }
    // A copy's destructor would clear the log and turn the echo back on while the first guard is
    // still in use.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

struct LineCase {
    std::u16string line = {};
    Cells cells = {};
};

TEST(CSVReaderLine, CasesAgreeWithRuleAndRegex) {
    // Cells here are as the line splitter returns them, with doubled quotes still in place; only
    // the grid collapses them. A comma belongs to the cell before it, so "a,b," ends after two
    // cells. A carriage return is not consumed that way and yields an empty cell of its own, so
    // "a,b\r" has three.
    const std::vector<LineCase> cases = {
        {u"key,\"Hello, \"\"friend\"\"\"", {u"key", u"Hello, \"\"friend\"\""}},
        {u"a,,b", {u"a", u"", u"b"}},
        {u"a,b,", {u"a", u"b"}},
        {u"a,b\r", {u"a", u"b", u""}},
        {u"", {}},
        {u",", {u""}},
        {u",,", {u"", u""}},
        {u"\r", {u""}},
        {u"  lead \"quoted\" inside,x", {u"  lead \"quoted\" inside", u"x"}},
        {u"\"a\"b,c", {u"a", u"b", u"c"}},           // text after a closing quote starts a cell
        {u"\"a\",", {u"a"}},                          // the comma after a quoted cell is its own
        {u"\"\",x", {u"\"\"", u"x"}},                 // no units between: plain text
        {u"\"\"\"\",x", {u"\"\"", u"x"}},             // one doubled quote inside quotes
        {u"\"\"\"", {u"\"\"\""}},                     // a lone doubled quote cannot close itself
        {u"\"open, never closed", {u"\"open", u" never closed"}},
        {u"\"a\"\"b", {u"a", u"\"b"}},                // unterminated: the last pair closes the cell
        {u"\"a\"\"b\"\"c,d", {u"a\"\"b", u"\"c", u"d"}},
        {u"\"line\rbreak\",x", {u"line\rbreak", u"x"}}, // quoted cells keep returns and commas
        {u"te\rxt", {u"te", u"", u"xt"}},
        {u"a\nb", {u"a", u"", u"b"}},
        {u"back\\nslash,n", {u"back\\nslash", u"n"}},
        {u"ёлка,Straße,año,\"café, crème\"", {u"ёлка", u"Straße", u"año", u"café, crème"}},
        {u"\"\U0001F600\",\xD83D,\xDE00\"", {u"\U0001F600", u"\xD83D", u"\xDE00\""}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(Escaped(c.line));
        EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.cells);
        // The reference runs on the same table, so a wrong expectation cannot pass just because
        // the scanner shares the mistake.
        EXPECT_EQ(csvref::SplitCsvLine(c.line), c.cells);
    }
}

// Pieces that make the scanner's decisions hard: quotes alone and doubled, separators inside and
// outside quotes, surrogate halves alone and paired.
std::u16string RandomLine(std::mt19937& random) {
    // The comma and the single quote are listed twice to be drawn twice as often. Two lone
    // surrogate halves drawn in a row form a valid pair.
    static const std::vector<std::u16string> pieces = {
        u",", u",", u"\"", u"\"", u"\"\"", u"\r", u"\n", u" ", u"a", u"b", u"é", u"ё", u"ß", u"ñ",
        u"Ж", u"\U0001F600", u"\xD83D", u"\xDE00", u"\"x,y\"", u"\\n", u"\t",
    };
    std::uniform_int_distribution<size_t> length(0, 24);
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::u16string line;
    // The length is drawn once, in the loop's start; zero gives an empty line.
    for (size_t i = length(random); i > 0; --i) line += pieces[pick(random)];
    return line;
}

TEST(CSVReaderLine, GeneratedLinesMatchTheRegex) {
    // The fixed seed repeats the same lines on each run with the same standard library, so a
    // reported line number can be reproduced.
    std::mt19937 random(20240611);
    for (int i = 0; i < 5000; ++i) {
        const std::u16string line = RandomLine(random);
        const Cells expected = csvref::SplitCsvLine(line);
        const Cells actual = CSVReader::SplitCsvLine(line);
        ASSERT_EQ(actual, expected) << "line " << i << ": " << Escaped(line);
    }
}

// Sizes are compared first so that the loops stay within both grids. ASSERT leaves only this
// helper, so a caller in a loop goes on to its next table.
void ExpectSameGrid(const CSVReader::Grid& actual, const CSVReader::Grid& expected, std::string_view what) {
    ASSERT_EQ(actual.Columns(), expected.Columns()) << what;
    ASSERT_EQ(actual.Rows(), expected.Rows()) << what;
    for (size_t x = 0; x < expected.Columns(); ++x)
        for (size_t y = 0; y < expected.Rows(); ++y)
            ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << what << " at [" << x << ", " << y << "]";
}

TEST(CSVReaderGrid, GeneratedTablesMatchTheRegexGrid) {
    // Random tables are full of damage that the reader logs.
    const QuietLog quiet;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> lineCount(0, 12);
    for (int i = 0; i < 400; ++i) {
        std::u16string text;
        // A generated line may hold line feeds itself, so the table can have more rows than the
        // number drawn.
        for (int lines = lineCount(random); lines > 0; --lines) text += RandomLine(random) + u"\n";
        if (i % 2 == 0) text += RandomLine(random); // with and without a final line feed
        ExpectSameGrid(CSVReader::SplitCsvGrid(text), csvref::SplitCsvGrid(text), Escaped(text));
    }
}

TEST(CSVReaderGrid, ShapeComesFromTheLinesAfterTheHeader) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(u"h1,h2\na,b,c\nd");
    // The width is that of the widest line after the header: "a,b,c" gives 3 although the header
    // has 2 cells. The short row "d" reads as empty beyond its only cell.
    EXPECT_EQ(grid.Columns(), 3u);
    EXPECT_EQ(grid.Rows(), 4u); // three lines and the empty last row
    EXPECT_EQ(grid.At(0, 0), u"h1");
    EXPECT_EQ(grid.At(2, 1), u"c");
    EXPECT_EQ(grid.At(0, 2), u"d");
    EXPECT_EQ(grid.At(1, 2), u"");
    for (size_t x = 0; x < 3; ++x) EXPECT_EQ(grid.At(x, 3), u"");
    EXPECT_EQ(grid.At(3, 0), u"") << "outside the grid reads as empty";
    EXPECT_EQ(grid.At(0, 4), u"");

    const CSVReader::Grid empty = CSVReader::SplitCsvGrid(u"");
    EXPECT_EQ(empty.Columns(), 0u);
    // Empty text still counts as one line, the header, plus the extra last row.
    EXPECT_EQ(empty.Rows(), 2u);

    const CSVReader::Grid trailing = CSVReader::SplitCsvGrid(u"key,text\nhello,Hi\n");
    // The text splits into the header, one row and an empty line; the extra row makes four.
    EXPECT_EQ(trailing.Rows(), 4u) << "a final line feed leaves an empty last line";
    EXPECT_EQ(trailing.At(0, 2), u"");
}

TEST(CSVReaderGrid, StoredCellsHaveQuotePairsCollapsed) {
    const CSVReader::Grid grid =
        CSVReader::SplitCsvGrid(u"key,text\nq,\"Say \"\"hi\"\", then go\"\nplain,a\"\"b\nonly,\"\"\"\"\nnl,one\\ntwo");
    // Splitting comes before collapsing, so the comma stays inside the quoted cell and each
    // doubled quote then becomes one.
    EXPECT_EQ(grid.At(1, 1), u"Say \"hi\", then go");
    EXPECT_EQ(grid.At(1, 2), u"a\"b") << "plain cells collapse pairs too";
    // Of the four quotes the outer two enclose the cell and the inner pair collapses to one.
    EXPECT_EQ(grid.At(1, 3), u"\"");
    EXPECT_EQ(grid.At(1, 4), u"one\\ntwo") << "the table keeps backslash and n as two characters";
    EXPECT_EQ(grid.Columns(), 2u);
}

TEST(CSVReaderGrid, WindowsLineEndsGiveAnEmptyLastCellAndNoComplaint) {
    // The whole log is checked below, so lines left by earlier tests must go first.
    engine::Log::Clear();
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(u"key,text\r\nhello,world\r\n");
    // Each line keeps its carriage return after the split on line feeds, which adds an empty third
    // cell. The header gains one too, so it is not wider than the rows.
    EXPECT_EQ(grid.Columns(), 3u);
    EXPECT_EQ(grid.At(1, 1), u"world");
    EXPECT_EQ(grid.At(2, 1), u"");
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// Damaged input: every row survives, only the damaged cell suffers, and each kind of damage is
// reported on one log line.
class CSVReaderDamage : public ::testing::Test {
protected:
    const QuietLog quiet_ = {};

    // Fails the test unless exactly one line was logged. With an empty log it returns a static
    // stand-by line, so the caller's further checks have something to read instead of the front of
    // an empty list. Read the result before the log changes.
    static const engine::Log::Line& OnlyLogLine() {
        static const engine::Log::Line kNone{true, "<no log line>"};
        EXPECT_EQ(engine::Log::Lines().size(), 1u);
        return engine::Log::Lines().empty() ? kNone : engine::Log::Lines().front();
    }
};

TEST_F(CSVReaderDamage, CleanTableLogsNothing) {
    CSVReader::SplitCsvGridUtf8("key,text\nhello,\"Hi, \"\"you\"\"\"\nbye,Bye\n");
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(CSVReaderDamage, HeaderWiderThanRowsKeepsTheRows) {
    const CSVReader::Grid grid =
        CSVReader::SplitCsvGrid(u"key,English,Russian,German\nhello,Hello\nbye,Bye", "Localization/Test");
    // The rows have two cells, so the header's Russian and German cells are dropped and reported,
    // while the first two columns stay intact.
    ASSERT_EQ(grid.Columns(), 2u);
    EXPECT_EQ(grid.At(1, 0), u"English");
    EXPECT_EQ(grid.At(1, 1), u"Hello");
    EXPECT_EQ(grid.At(1, 2), u"Bye");
    const engine::Log::Line& line = OnlyLogLine();
    EXPECT_TRUE(line.error);
    EXPECT_NE(line.text.find("Localization/Test"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("header has 4 cells"), std::string::npos) << line.text;
}

TEST_F(CSVReaderDamage, HeaderOnlyTableHasNoColumns) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(u"key,English");
    // With no line after the header the width is 0, so even the header's own cells are dropped,
    // and that is logged as an error.
    EXPECT_EQ(grid.Columns(), 0u);
    EXPECT_EQ(grid.Rows(), 2u);
    EXPECT_TRUE(OnlyLogLine().error);
}

TEST_F(CSVReaderDamage, UnterminatedQuoteCostsOnlyItsCells) {
    const CSVReader::Grid grid =
        CSVReader::SplitCsvGrid(u"key,text\nbroken,\"Hello, world\nnext,fine\nlast,\"also open");
    EXPECT_EQ(grid.At(0, 1), u"broken");
    // The quote finds no partner before the line ends, so it counts as plain text and the comma
    // splits the cell in two. Lines are separated first, which keeps the damage out of the next
    // row.
    EXPECT_EQ(grid.At(1, 1), u"\"Hello");
    EXPECT_EQ(grid.At(2, 1), u" world");
    EXPECT_EQ(grid.At(0, 2), u"next");
    EXPECT_EQ(grid.At(1, 2), u"fine");
    EXPECT_EQ(grid.At(1, 3), u"\"also open");
    const engine::Log::Line& line = OnlyLogLine();
    EXPECT_TRUE(line.error);
    EXPECT_NE(line.text.find("unterminated quote in line 2 and 1 more"), std::string::npos) << line.text;
}

TEST_F(CSVReaderDamage, StrayCarriageReturnSplitsOnlyItsCell) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(u"key,text\r\nsplit,te\rxt\r\nnext,fine\r\n");
    EXPECT_EQ(grid.At(1, 1), u"te");
    // The stray return adds an empty cell between the halves, so "xt" lands in column 3. Returns
    // at the line ends are not reported.
    EXPECT_EQ(grid.At(3, 1), u"xt");
    EXPECT_EQ(grid.At(1, 2), u"fine");
    const engine::Log::Line& line = OnlyLogLine();
    EXPECT_NE(line.text.find("carriage return inside a line in line 2"), std::string::npos) << line.text;
}

TEST_F(CSVReaderDamage, ByteOrderMarkIsSkipped) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8("\xEF\xBB\xBFkey,text\nhello,Hi");
    // If the mark stayed, the first header cell would not equal "key". Skipping it is logged, but
    // not as an error.
    EXPECT_EQ(grid.At(0, 0), u"key");
    EXPECT_EQ(grid.At(1, 1), u"Hi");
    EXPECT_FALSE(OnlyLogLine().error);
}

TEST_F(CSVReaderDamage, InvalidUtf8BecomesReplacementInItsCellOnly) {
    const CSVReader::Grid grid =
        CSVReader::SplitCsvGridUtf8("key,text\nhello,Hi \xFF there\nbye,\xD0\x9F\xD0\xBE\xD0\xBA\xD0\xB0\n");
    // The byte FF cannot occur in UTF-8. It becomes one U+FFFD, and the Cyrillic text in the
    // following row still decodes.
    EXPECT_EQ(grid.At(1, 1), u"Hi \uFFFD there");
    EXPECT_EQ(grid.At(0, 2), u"bye");
    EXPECT_EQ(grid.At(1, 2), u"Пока");
    const engine::Log::Line& line = OnlyLogLine();
    EXPECT_TRUE(line.error);
    EXPECT_NE(line.text.find("the first in line 2"), std::string::npos) << line.text;
}

TEST_F(CSVReaderDamage, TruncatedSequenceAtTheEndIsReplaced) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8("key,text\nend,caf\xC3");
    // C3 opens a two-byte sequence and the text ends before the second byte.
    EXPECT_EQ(grid.At(1, 1), u"caf\uFFFD");
    EXPECT_TRUE(OnlyLogLine().error);
}

TEST_F(CSVReaderDamage, ReplacementCharacterWrittenInTheTextIsNotDamage) {
    // These three bytes are the valid encoding of U+FFFD, so finding that character in the decoded
    // text is not enough to report damage.
    const CSVReader::Grid grid = CSVReader::SplitCsvGridUtf8("key,text\nmark,\xEF\xBF\xBD");
    EXPECT_EQ(grid.At(1, 1), u"\uFFFD");
    EXPECT_TRUE(engine::Log::Lines().empty());
}

} // namespace

namespace {

// A wide, long table of nothing once asked for a grid of width times height cells (0.6 GB for these 8 KB,
// 14 GB for 40 KB); only filled cells take memory now, so both read at once and keep what they hold.
TEST(CSVReaderBoundsTest, ATableOfEmptyCellsCostsWhatItsTextCosts) {
    for (const std::size_t width : {4000u, 20000u}) {
        SCOPED_TRACE(width);
        std::u16string text = u"Key,English\n";
        // As many commas as width and then an x make width + 1 cells, with x in the last column.
        text += std::u16string(width, u',') + u"x\n";
        text += std::u16string(width, u'\n');
        text += u"last,row";
        const CSVReader::Grid grid = CSVReader::SplitCsvGrid(text, "wide table");
        EXPECT_EQ(grid.Columns(), width + 1);
        // The header, the wide line, width empty lines and the last line make width + 3 lines, and
        // the grid adds one row. For 4000 that is 4004 rows, with "last" at row 4002.
        EXPECT_EQ(grid.Rows(), width + 4);
        EXPECT_EQ(grid.At(width, 1), u"x");
        EXPECT_EQ(grid.At(0, width + 2), u"last");
        EXPECT_EQ(grid.At(1, width + 2), u"row");
        EXPECT_EQ(grid.At(width / 2, width / 2), u"");
    }
}

} // namespace
