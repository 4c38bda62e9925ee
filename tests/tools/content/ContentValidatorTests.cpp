// The validator: the shipped content passes, and each kind of fault is reported at its file, row and
// column, by the library and by `lumivex-content validate`.
#include <gtest/gtest.h>

#include <functional>

#include "ContentTestSupport.h"
#include "engine/core/Utf.h"
#include "tools/content/ContentValidator.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/ProcessRunner.h"
#include "tools/content/WordStems.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object and so its own scratch copy; a fault put into one copy
// cannot reach the next test. Validate reads the copy from disk, so the damage has to be done
// before that call. The members are public because the lambdas in kFaults work on the fixture from
// outside the class.
class ValidatorTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::SetEcho(false);
        CopyShippedContent(dir.path());
    }
    // The echo setting outlives the fixture, so it is switched on again for the tests that follow.
    // An earlier value is not remembered.
    void TearDown() override { engine::Log::SetEcho(true); }

    // The picture sets are large: one copy serves every test.
    static IconLibrary& Icons() {
        static IconLibrary icons;
        return icons;
    }
    fs::path Content(const std::string& name) const { return dir / "content" / name; }
    fs::path Localization(const std::string& name) const { return dir / "resources/Localization" / name; }
    ContentProblems Validate() {
        return ContentValidator::ValidateAll({dir / "content", dir / "resources"}, &Icons());
    }

    engine::test::TempDir dir;
};

// Test names say which fault a case is.
void PrintTo(const struct Fault& fault, std::ostream* out);

TEST_F(ValidatorTest, TheShippedContentHasNoProblem) {
    // Runs on the source folders themselves, not on the scratch copy. The fault cases lean on this
    // result: expecting exactly one problem after one damaged cell makes sense as long as the
    // undamaged tables give none.
    const ContentProblems problems = ContentValidator::ValidateAll({kSourceContent, kSourceResources}, &Icons());
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// One way to damage the copy and the problem it must give. Row and column count from 0 with the
// header as row 0, and are fixed to the layout of the shipped tables: a row inserted above one of
// them means changing the numbers expected here.
struct Fault {
    const char* name;
    std::function<void(ValidatorTest&)> apply;
    // The name as the problem gives it, not a path on disk: a bare table name,
    // "Localization/German.csv", "sounds/tap.sox", or "sounds" when a recipe is missing.
    std::string file;
    std::optional<size_t> row;
    std::optional<size_t> column;
    std::string fragment;
    // Most faults give exactly one problem; some give a second that follows from the first.
    bool alone = true;
};

// GoogleTest finds this overload through the type's namespace; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class ValidatorFaultTest : public ValidatorTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ValidatorFaultTest, IsReportedAtItsCell) {
    const Fault& fault = GetParam();
    fault.apply(*this);
    const ContentProblems problems = Validate();
    EXPECT_TRUE(Has(problems, fault.file, fault.row, fault.column, fault.fragment)) << Describe(problems);
    // A fault that sets off an unplanned second problem fails here even though the expected one
    // was found.
    if (fault.alone) {
        EXPECT_EQ(problems.size(), 1u) << Describe(problems);
    }
}

// The comma after the id keeps 1 from matching a row for 10. When no row fits, RowStarting gives
// the largest size_t, and at() in SetCell then throws before anything is written.
size_t SettingsRowOf(ValidatorTest& t, int id) {
    return RowStarting(t.dir / "content" / kSettings, "Category," + std::to_string(id) + ",");
}

// In the Levels table column 0 is the category, 1 the picture, 2 the Russian word, 3 the English
// one and 6, the last, the Spanish one. Settings rows are looked up by id, yet the expected row is
// a fixed number: with the header in row 0, category 3 stands in row 4 and category 4 in row 5.
const Fault kFaults[] = {
    {"WordTooLong", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 2, 3, "Abcdefghijk"); }, kLevels, 2, 3,
     "has 11 letters"},
    {"WordStartsSmall", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 4, "kleinwort"); }, kLevels, 3,
     4, "starts with a small letter"},
    {"CapitalInsideAWord", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 5, "MacFoo"); }, kLevels, 3,
     5, "capital after its first letter"},
    {"HyphenInAWord", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 6, "Hola-hola"); }, kLevels, 3,
     6, "not a letter"},
    {"WordTwiceInALanguage",
     [](ValidatorTest& t) {
         // Copies whatever English word row 2 holds, so the case survives a change of content. The
         // later row is the one reported, and the message names the earlier one.
         const fs::path levels = t.dir / "content" / kLevels;
         SetCell(levels, 4, 3, Cell(levels, 2, 3));
     },
     kLevels, 4, 3, "already the word of row 2"},
    {"PictureNotInTheSet",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 5, 1, "noto:no-such-picture"); }, kLevels, 5, 1,
     "has no icon \"no-such-picture\""},
    {"PictureWithoutPrefix", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 5, 1, "dog"); }, kLevels, 5,
     1, "not a picture id"},
    {"PictureTwice",
     [](ValidatorTest& t) {
         const fs::path levels = t.dir / "content" / kLevels;
         SetCell(levels, 6, 1, Cell(levels, 2, 1));
     },
     kLevels, 6, 1, "already the picture of row 2"},
    {"BackdropTheToolsDoNotDraw",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 5, 1, "noto:dog@moon"); }, kLevels, 5, 1,
     "names the backdrop \"moon\", which the tools do not draw"},
    {"FlagInAScene",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 5, 1, "noto:red-apple+flag:fr-4x3"); }, kLevels, 5,
     1, "composed pictures are made of noto emoji only"},
    {"SceneOfFourPictures",
     [](ValidatorTest& t) {
         SetCell(t.dir / "content" / kLevels, 5, 1, "noto:red-apple+noto:pear+noto:cherries+noto:lemon");
     },
     kLevels, 5, 1, "composes 4 pictures; a scene has two or three"},
    {"PartOfASceneNotInTheSet",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 5, 1, "noto:red-apple+noto:no-such-picture@field"); },
     kLevels, 5, 1, "has no icon \"no-such-picture\""},
    {"TwoGlobes",
     [](ValidatorTest& t) {
         // The case writes both rows, so the pair is there whatever the shipped levels show. The
         // two ids differ as text; the validator has to know that they look alike.
         SetCell(t.dir / "content" / kLevels, 5, 1, "noto:globe-with-meridians");
         SetCell(t.dir / "content" / kLevels, 6, 1, "noto:globe-showing-americas");
     },
     kLevels, 6, 1, "shows the same thing as \"noto:globe-with-meridians\" of row 5", false},
    {"ASunWithAFace",
     [](ValidatorTest& t) {
         SetCell(t.dir / "content" / kLevels, 5, 1, "noto:sun-with-face");
         SetCell(t.dir / "content" / kLevels, 6, 1, "noto:sun");
     },
     kLevels, 6, 1, "shows the same thing as \"noto:sun-with-face\" of row 5", false},
    {"AnotherLevelsEmojiOnABackdrop",
     [](ValidatorTest& t) {
         // With "@field" added the text differs from row 2, so comparing whole ids would not catch
         // it; the emoji on the backdrop is still the same.
         const fs::path levels = t.dir / "content" / kLevels;
         SetCell(levels, 6, 1, Cell(levels, 2, 1) + "@field");
     },
     kLevels, 6, 1, "on a backdrop; a player would give both the same answer", false},
    {"TheSameSceneInAnotherOrder",
     [](ValidatorTest& t) {
         // The same three parts and backdrop with the last two parts swapped: order does not make
         // a new scene.
         SetCell(t.dir / "content" / kLevels, 5, 1, "noto:sailboat+noto:red-apple+noto:pear@water");
         SetCell(t.dir / "content" / kLevels, 6, 1, "noto:sailboat+noto:pear+noto:red-apple@water");
     },
     kLevels, 6, 1, "is the same scene as \"noto:sailboat+noto:red-apple+noto:pear@water\" of row 5", false},
    {"TwoWordsOfOneStem",
     [](ValidatorTest& t) {
         // The words differ, so a check for repeated words would let them through; they meet in
         // the stem "jump".
         SetCell(t.dir / "content" / kLevels, 3, 3, "Jumping");
         SetCell(t.dir / "content" / kLevels, 4, 3, "Jumps");
     },
     kLevels, 4, 3, "\"Jumps\" has the stem \"jump\" of \"Jumping\" in row 3"},
    {"LatinAmericanSpanish",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 6, "Computador"); }, kLevels, 3, 6,
     "is a Latin American form; use the standard Spanish headword (Ordenador)"},
    {"BritishEnglish", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 3, "Colour"); }, kLevels, 3, 3,
     "is a British form; use the standard English headword (Color)"},
    {"AnswerNamesAnotherEmoji",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 3, "Ambulance"); }, kLevels, 3, 3,
     "is the name of the emoji \"noto:ambulance\""},
    {"FreeCategoryWithAPrice",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kSettings, SettingsRowOf(t, 3), 2, "50"); }, kSettings, 4,
     std::nullopt, "FREE and must cost 0 coins"},
    {"LockedCategoryDefault", [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 4, 1, "DEFAULT"); },
     kCategories, 4, 1, "DEFAULT is no state"},
    {"UnknownState", [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 4, 1, "OPEN"); }, kCategories, 4,
     1, "is not a state"},
    {"BuiltInCategoryLocked", [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 2, 1, "FREE"); },
     kCategories, 2, 1, "built into the game"},
    {"PackCategoryOpened", [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 4, 1, "OPENED"); },
     kCategories, 4, 1, "come from the pack server"},
    {"PaidOfferForNothing",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kSettings, SettingsRowOf(t, 4), 2, "0"); }, kSettings, 5,
     std::nullopt, "needs a price above 0"},
    {"PriceNotANumber",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kSettings, SettingsRowOf(t, 4), 2, "cheap"); }, kSettings, 5,
     2, "not a whole number of coins"},
    {"ALevelMissing",
     [](ValidatorTest& t) {
         // The last part of the split is the last level as long as the table ends without a line
         // feed. After a final line feed Split gives one more, empty part, and erasing that would
         // leave all the levels in place.
         const fs::path levels = t.dir / "content" / kLevels;
         EraseLine(levels, Split(engine::test::ReadFile(levels), '\n').size() - 1);
     },
     kLevels, std::nullopt, std::nullopt, "has 99 levels, not 100"},
    {"TutorialLevelNotFirst",
     [](ValidatorTest& t) {
         const fs::path levels = t.dir / "content" / kLevels;
         std::vector<std::string> lines = Split(engine::test::ReadFile(levels), '\n');
         // Swaps the first two levels and leaves the header in row 0. No level is lost, so the
         // level count stays right and the order is the one thing wrong.
         std::swap(lines[1], lines[2]);
         engine::test::WriteFile(levels, Join(lines, '\n'));
     },
     kLevels, 1, 2, "first word is \"Кот\""},
    {"NoSpanishColumn",
     [](ValidatorTest& t) {
         const fs::path levels = t.dir / "content" / kLevels;
         std::vector<std::string> lines = Split(engine::test::ReadFile(levels), '\n');
         // Cuts the last cell from the header and the rows alike, so that no row ends up longer
         // than its header: "a,b,c" becomes "a,b".
         for (std::string& line : lines) line = line.substr(0, line.rfind(','));
         engine::test::WriteFile(levels, Join(lines, '\n'));
     },
     kLevels, 0, std::nullopt, "no word column for Spanish"},
    {"HeaderNamesNoLanguage",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 0, 6, "Klingon"); }, kLevels, 0, 6,
     "names no language", false},
    {"SemicolonInACategoryName",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 2, 3, "Спорт;Sport"); }, kCategories, 2, 3,
     "holds \";\"", false},
    {"CategoryNameNotItsKey", [](ValidatorTest& t) { SetCell(t.dir / "content" / kCategories, 2, 3, "Sport"); },
     kCategories, 2, 3, "is not the category's key \"Спорт\""},
    {"LevelOfNoCategory", [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 2, 0, "Animalz"); }, kLevels, 2,
     0, "picture folder of no category", false},
    {"CarriageReturn",
     [](ValidatorTest& t) {
         const fs::path levels = t.dir / "content" / kLevels;
         SetLine(levels, 3, Split(engine::test::ReadFile(levels), '\n')[3] + "\r");
     },
     kLevels, 3, std::nullopt, "carriage return", false},
    {"DecomposedLetter",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kLevels, 3, 5, "E\xCC\x81tang"); }, kLevels, 3, 5,
     "composed form (NFC)", false},
    {"CategoryPictureMissing",
     [](ValidatorTest& t) {
         // Once the row is gone there is no cell to point at, so the problem is expected without
         // row and column.
         const fs::path pictures = t.dir / "content" / kPictures;
         EraseLine(pictures, RowStarting(pictures, "Category,Flags,"));
     },
     kPictures, std::nullopt, std::nullopt, "no Category row for the folder \"Flags\""},
    {"BackgroundNotAColour",
     [](ValidatorTest& t) { SetCell(t.dir / "content" / kPictures, 1, 3, "#FFF"); }, kPictures, 1, 3,
     "not a colour of the form #rrggbb"},
    {"LanguageIconNotInTheSet",
     [](ValidatorTest& t) {
         const fs::path settings = t.dir / "content" / kSettings;
         SetCell(settings, RowStarting(settings, "Language,German,"), 4, "flag:zz-9x9");
     },
     kSettings, 16, 4, "has no icon \"zz-9x9\""},
    {"LocalizationKeyMissing",
     [](ValidatorTest& t) {
         const fs::path german = t.dir / "resources/Localization/German.csv";
         EraseLine(german, RowStarting(german, "done,"));
     },
     "Localization/German.csv", std::nullopt, std::nullopt, "the key \"done\" is missing"},
    {"LocalizationParameterLost",
     [](ValidatorTest& t) {
         // The new text has lost the {0} of the English one, and the message reports the French
         // side as "none".
         const fs::path french = t.dir / "resources/Localization/French.csv";
         SetCell(french, RowStarting(french, "get_category_for_coins_message,"), 1, "Débloquer");
     },
     "Localization/French.csv", 12, 1, "uses the parameters none, the English one {0}"},
    {"RecipeWithAPipe",
     [](ValidatorTest& t) { engine::test::WriteFile(t.dir / "content/sounds/tap.sox", "sox -n |rm {out}\n"); },
     "sounds/tap.sox", 0, std::nullopt, "not a plain word"},
    {"RecipeWithAPath",
     [](ValidatorTest& t) {
         // The comment line takes row 0 and still counts, so the command is reported in row 1.
         engine::test::WriteFile(t.dir / "content/sounds/tap.sox", "# comment\nsox /etc/passwd {out}\n");
     },
     "sounds/tap.sox", 1, std::nullopt, "not a plain word"},
    {"RecipeMissing", [](ValidatorTest& t) { fs::remove(t.dir / "content/sounds/hint.sox"); }, "sounds", std::nullopt,
     std::nullopt, "no recipe for the clip \"hint\""},
};

// The suffix ends the full test name, as in
// Faults/ValidatorFaultTest.IsReportedAtItsCell/WordTooLong. GoogleTest accepts letters, digits
// and underscores there and wants each name once, which binds Fault::name.
INSTANTIATE_TEST_SUITE_P(Faults, ValidatorFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValidatorTest, TheCommandPrintsEachProblemAtItsCellAndFails) {
    SetCell(Content(kLevels), 2, 3, "Abcdefghijk");
    SetCell(Content(kCategories), 4, 1, "DEFAULT");
    const ProcessRunner::Result run = ProcessRunner::Run(
        kTool.string(),
        {"validate", "--content", (dir / "content").string(), "--resources", (dir / "resources").string()}, dir.path());
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Tessel - Lumivex - Levels.csv: row 2 (line 3), column 3 (English): \"Abcdefghijk\" "
                              "has 11 letters"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Tessel - Lumivex - Categories.csv: row 4 (line 5), column 1 (State): DEFAULT"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("2 problems"), std::string::npos) << run.output;
}

TEST_F(ValidatorTest, TheCommandPassesTheShippedContent) {
    // No folders are passed, so the tool has to fall back on its own defaults. The copy in the
    // working folder is undamaged as well.
    const ProcessRunner::Result run = ProcessRunner::Run(kTool.string(), {"validate"}, dir.path());
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ValidatorTest, AMissingTableIsOneProblemNotACrash) {
    fs::remove(Content(kSettings));
    const ContentProblems problems = Validate();
    EXPECT_TRUE(Has(problems, kSettings, std::nullopt, std::nullopt, "missing or unreadable")) << Describe(problems);
}

TEST(WordRuleTest, HeadwordsOfEveryLanguagePassAndOthersDoNot) {
    // An empty result means no problem. The rule is one capital followed by small letters, ten at
    // most in all: "Abcdefghij" has ten and passes, "Abcdefghijk" below has eleven and does not.
    // ß, the ligature Œ and accented letters count as letters.
    for (const char16_t* word : {u"Кот", u"Ёж", u"Fußball", u"Éléphant", u"Œuf", u"Árbol", u"Niño", u"Abcdefghij"})
        EXPECT_EQ(ContentValidator::WordProblem(word), "") << engine::Utf16To8(word);
    for (const char16_t* word : {u"", u"кот", u"КОТ", u"Cat dog", u"Abcdefghijk", u"R2d2", u"L'eau", u"😀"})
        EXPECT_NE(ContentValidator::WordProblem(word), "") << engine::Utf16To8(word);
}

// Words of one family share a stem in their language, whatever their case or "ё"; unrelated words do not.
TEST(WordStemsTest, OneFamilyMeetsAndOtherWordsDoNot) {
    struct Case {
        LanguageId language;
        const char16_t* first;
        const char16_t* second;
        bool same;
    };
    // Each language has a pair that must meet and one that must not, so a stemmer that returns the
    // same stem for everything fails, and so does one that returns each word unchanged.
    const Case cases[] = {
        {LanguageId::English, u"Skating", u"Skates", true},   {LanguageId::English, u"Cat", u"Dog", false},
        {LanguageId::German, u"Tänzer", u"Tanz", true},       {LanguageId::German, u"Hund", u"Katze", false},
        {LanguageId::French, u"Sorcière", u"Sorcier", true},  {LanguageId::French, u"Chat", u"Chien", false},
        {LanguageId::Spanish, u"Abuela", u"Abuelo", true},    {LanguageId::Spanish, u"Gato", u"Perro", false},
        {LanguageId::Russian, u"Ёлка", u"Елка", true},        {LanguageId::Russian, u"Рыбы", u"Рыба", true},
        {LanguageId::Russian, u"Кот", u"Собака", false},
    };
    WordStems stems;
    for (const Case& c : cases) {
        const std::string first = stems.Stem(c.language, c.first);
        // Two empty stems would compare equal and let a pair that should meet pass for the wrong
        // reason.
        EXPECT_FALSE(first.empty()) << engine::Utf16To8(c.first);
        EXPECT_EQ(first == stems.Stem(c.language, c.second), c.same)
            << engine::Utf16To8(c.first) << " / " << engine::Utf16To8(c.second);
    }
    // Here the empty stem is the expected answer. A caller has to take it as no stem at all, not
    // as one that two words share.
    EXPECT_EQ(stems.Stem(LanguageId::Afrikaans, u"Kat"), "");
}

} // namespace
