/*
 * Pins down the lookups on the game's records: which translation is chosen, which level is
 * current, completed or the tutorial one, and what fresh records and their texts contain. Small
 * helpers build levels and categories in memory, and the language tests put the chosen language
 * into an in-memory settings store first, because the records read it from there. Several results
 * are peculiar at the edges, and the tables keep them exactly as they are.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/CurrentLanguageField.h"
#include "game/data/DisplayingLetter.h"
#include "game/data/GameData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct WordEntry {
    LanguageId language;
    std::u16string word;
};

// Makes one field per entry and keeps their order, which matters: the language choice and the
// tutorial lookup both depend on which field comes first or last.
std::shared_ptr<Level> MakeLevel(const std::vector<WordEntry>& words, bool completed = false) {
    auto level = std::make_shared<Level>();
    for (const auto& w : words) {
        auto field = std::make_shared<LevelTranslatableField>();
        field->SystemAnalog = w.language;
        field->Word = w.word;
        level->TranslatableFields.push_back(field);
    }
    level->IsCompleted = completed;
    return level;
}

// Levels before firstUncompleted are completed and the others open. A value equal to levels
// completes them all, and 0 completes none.
Category MakeCategory(int levels, int firstUncompleted) {
    Category category;
    for (int i = 0; i < levels; ++i)
        category.Levels.push_back(MakeLevel({{LanguageId::English, u"w"}}, i < firstUncompleted));
    return category;
}

// Each test gets an empty store of its own, so a language stored by one cannot decide the outcome
// of another.
class StoredLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::Use(engine::SettingsStore::InMemory()); }
    void TearDown() override { engine::PlayerPrefs::Use(nullptr); }
};

struct SelectionCase {
    const char* name;
    std::optional<std::string> stored;  // nullopt: no "localization" key at all
    std::vector<WordEntry> fields;
    std::optional<std::u16string> expected;  // nullopt: no field
};

// Takes the store from StoredLanguageTest and adds the parameter interface. TestWithParam would
// bring in a second Test base.
class LanguageSelectionTest : public StoredLanguageTest, public ::testing::WithParamInterface<SelectionCase> {};

// Gives the same languages and words to a level and to a category, so that the two lookups cannot
// drift apart.
TEST_P(LanguageSelectionTest, LevelAndCategoryPickTheSameField) {
    const SelectionCase& c = GetParam();
    // Without a stored value the key is left out entirely, which differs from storing some text
    // under it.
    if (c.stored) engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, *c.stored);

    const auto level = MakeLevel(c.fields);
    Category category;
    for (const auto& w : c.fields) {
        auto field = std::make_shared<CategoryTranslatableField>();
        field->SystemAnalog = w.language;
        field->Name = w.word;
        category.TranslatableFields.push_back(field);
    }

    const auto word = level->GetCurrentTranslatableField();
    const auto name = category.GetCurrentTranslatableField();
    if (!c.expected) {
        EXPECT_EQ(word, nullptr);
        EXPECT_EQ(name, nullptr);
        // Both results are null here, so the checks below must not be reached.
        return;
    }
    ASSERT_NE(word, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(word->Word, *c.expected);
    EXPECT_EQ(name->Name, *c.expected);
}

// The rows add up to this rule: the last field in the stored language wins, else the first English
// one, else there is none. With Russian stored, Кот, Cat, Кошка gives Кошка; with German stored,
// Cat, Kitty gives Cat. A change that treats both searches alike breaks one of these rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSelectionTest,
    ::testing::Values(
        SelectionCase{"RussianStored", "Russian",
                      {{LanguageId::English, u"Cat"}, {LanguageId::Russian, u"Кот"}}, u"Кот"},
        SelectionCase{"NoKeyFallsBackToEnglish", std::nullopt,
                      {{LanguageId::Russian, u"Кот"}, {LanguageId::English, u"Cat"}}, u"Cat"},
        SelectionCase{"GermanMissingFallsBackToEnglish", "German",
                      {{LanguageId::Russian, u"Кот"}, {LanguageId::English, u"Cat"}}, u"Cat"},
        SelectionCase{"NeitherStoredNorEnglish", "German",
                      {{LanguageId::Russian, u"Кот"}, {LanguageId::French, u"Chat"}}, std::nullopt},
        SelectionCase{"TwoRussianFieldsTakeTheLater", "Russian",
                      {{LanguageId::Russian, u"Кот"}, {LanguageId::English, u"Cat"}, {LanguageId::Russian, u"Кошка"}},
                      u"Кошка"},
        SelectionCase{"TwoEnglishFallbacksTakeTheFirst", "German",
                      {{LanguageId::English, u"Cat"}, {LanguageId::English, u"Kitty"}}, u"Cat"},
        SelectionCase{"NameIsCaseSensitive", "russian",
                      {{LanguageId::Russian, u"Кот"}, {LanguageId::English, u"Cat"}}, u"Cat"},
        // A number outside the table has no name, so it never matches an absent key read as "".
        SelectionCase{"UnnamedLanguageNeverMatchesEmpty", std::nullopt,
                      {{static_cast<LanguageId>(99), u"??"}, {LanguageId::English, u"Cat"}}, u"Cat"},
        SelectionCase{"EmptyList", "Russian", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredLanguageTest, NullEntriesArePassedOver) {
    engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "Russian");
    auto level = MakeLevel({{LanguageId::English, u"Cat"}});
    // The right side is built in full before the assignment, so element 0 is still the English
    // field when it is copied. Russian is stored but absent, so the search meets the null entry on
    // its way to the fallback.
    level->TranslatableFields = {nullptr, level->TranslatableFields[0]};
    const auto word = level->GetCurrentTranslatableField();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Word, u"Cat");
}

// One category size with the results of the three index lookups, named after the methods' endings.
struct IndexCase {
    const char* name;
    int levels;
    int firstUncompleted;  // levels before it are completed
    int current, two, three;
};

class CurrentLevelIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(CurrentLevelIndexTest, AllThreeVariants) {
    const IndexCase& c = GetParam();
    const Category category = MakeCategory(c.levels, c.firstUncompleted);
    EXPECT_EQ(category.GetIndexOfCurrentLevel(), c.current);
    EXPECT_EQ(category.GetIndexOfCurrentLevelTwo(), c.two);
    EXPECT_EQ(category.GetIndexOfCurrentLevelThree(), c.three);
    // GetCurrentLevel can tell that nothing is open, by returning null. The index lookups have no
    // such value and return a number in that case too.
    if (c.firstUncompleted < c.levels)
        EXPECT_EQ(category.GetCurrentLevel(), category.Levels[static_cast<size_t>(c.firstUncompleted)]);
    else
        EXPECT_EQ(category.GetCurrentLevel(), nullptr);
}

// While a level is open, the three lookups agree on its index. They part when all are completed:
// 101 levels give 100, 100 and 101, 100 levels give 0, 100 and 0, and 99 give 0 for each. One
// variant therefore cannot stand in for another.
INSTANTIATE_TEST_SUITE_P(Cases, CurrentLevelIndexTest,
                         ::testing::Values(IndexCase{"AllOf101Done", 101, 101, 100, 100, 101},
                                           IndexCase{"AllOf100Done", 100, 100, 0, 100, 0},
                                           IndexCase{"AllOf99Done", 99, 99, 0, 0, 0},
                                           IndexCase{"AllOf10Done", 10, 10, 0, 0, 0},
                                           IndexCase{"Empty", 0, 0, 0, 0, 0},
                                           IndexCase{"ThirdIsFirstOpen", 101, 2, 2, 2, 2},
                                           IndexCase{"NoneDone", 100, 0, 0, 0, 0},
                                           IndexCase{"LastOf101Open", 101, 100, 100, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// With levels 0 and 2 completed, the current level is 1, the first gap. GetCurrentLevelCompleted
// returns the first completed level, while the two index lookups return the last one, 2.
TEST(CategoryLookupTest, CurrentLevelIsTheFirstOpenOneEvenAfterGaps) {
    Category category = MakeCategory(5, 0);
    category.Levels[0]->IsCompleted = true;
    category.Levels[2]->IsCompleted = true;
    EXPECT_EQ(category.GetCurrentLevel(), category.Levels[1]);
    EXPECT_EQ(category.GetIndexOfCurrentLevel(), 1);
    EXPECT_EQ(category.GetCurrentLevelCompleted(), category.Levels[0]);
    EXPECT_EQ(category.GetIndexCompletedLevelOtherCategories(), 2);
    EXPECT_EQ(category.GetIndexCompletedLevelForTutorialCategory(), 2);
}

TEST(CategoryLookupTest, CompletedIndexLookupsAndTheTutorialLevelZero) {
    Category category = MakeCategory(4, 0);
    EXPECT_EQ(category.GetIndexCompletedLevelOtherCategories(), 0);
    EXPECT_EQ(category.GetIndexCompletedLevelForTutorialCategory(), 0);
    EXPECT_EQ(category.GetCurrentLevelCompleted(), nullptr);

    category.Levels[0]->IsCompleted = true;  // the tutorial level is not looked at by the tutorial variant
    EXPECT_EQ(category.GetIndexCompletedLevelForTutorialCategory(), 0);
    // Index 0 has two meanings: no level is completed, or only level 0 is. A caller that needs to
    // know which must look at the level itself.
    EXPECT_EQ(category.GetIndexCompletedLevelOtherCategories(), 0);

    category.Levels[3]->IsCompleted = true;
    EXPECT_EQ(category.GetIndexCompletedLevelForTutorialCategory(), 3);
    EXPECT_EQ(category.GetIndexCompletedLevelOtherCategories(), 3);
}

TEST(CategoryLookupTest, NullLevelSlotsAreNeitherCurrentNorCompleted) {
    Category category = MakeCategory(3, 1);
    // The slots are now completed, null, open, open. The null one is passed over but keeps its
    // place, so the first open level has index 2, not 1.
    category.Levels.insert(category.Levels.begin() + 1, nullptr);
    EXPECT_EQ(category.GetIndexOfCurrentLevel(), 2);
    EXPECT_EQ(category.GetCurrentLevel(), category.Levels[2]);
    EXPECT_EQ(category.GetLevelForTutorial(), nullptr);
}

TEST(CategoryLookupTest, TutorialLevelIsFoundByItsFirstWordOnly) {
    Category category;
    category.Levels.push_back(MakeLevel({{LanguageId::English, u"Cat"}, {LanguageId::Russian, u"Кот"}}));
    // A level without words has no first word to compare, and the lookup has to get past it.
    category.Levels.push_back(MakeLevel({}));
    EXPECT_EQ(category.GetLevelForTutorial(), nullptr);  // "Кот" is only its second word

    category.Levels.push_back(MakeLevel({{LanguageId::Russian, u"Кот"}, {LanguageId::English, u"Cat"}}));
    category.Levels.push_back(MakeLevel({{LanguageId::Russian, u"Кот"}}));
    // Levels 2 and 3 both start with Кот, and the earlier one is returned.
    EXPECT_EQ(category.GetLevelForTutorial(), category.Levels[2]);

    Category tutorial;
    tutorial.Levels.push_back(MakeLevel({{LanguageId::Russian, u"Кот"}}, true));
    tutorial.Levels.push_back(MakeLevel({{LanguageId::Russian, u"кот"}}));
    // Being completed does not rule a level out; this lookup goes by the word.
    EXPECT_EQ(tutorial.GetLevelForTutorial(), tutorial.Levels[0]);
}

TEST(RecordTextTest, CategoryAndLetterToString) {
    Category category;
    auto name = std::make_shared<CategoryTranslatableField>();
    name->Name = u"Животные";
    category.TranslatableFields.push_back(name);
    EXPECT_EQ(category.ToString(), u"base.ToString() = GameData+Category; TranslatableFields[0].Name = Животные");
    // A category without a name still gives the whole text, ending right after the equals sign and
    // its space.
    EXPECT_EQ(Category{}.ToString(), u"base.ToString() = GameData+Category; TranslatableFields[0].Name = ");

    DisplayingLetter letter(3, -1, u'К');
    // The first constructor argument is kept in CellIndexPool but printed under the label
    // CellIndex. The flag is written as True or False with a capital, and there is no line break
    // at the end.
    EXPECT_EQ(letter.ToString(),
              u"base.ToString() = DisplayingLetter\nCellIndex = 3\nCellIndexWordContainer = -1\n"
              u"IsLocked = False\nCharacter = К");
    letter.IsLocked = true;
    letter.CellIndexWordContainer = 12;
    EXPECT_EQ(letter.ToString(),
              u"base.ToString() = DisplayingLetter\nCellIndex = 3\nCellIndexWordContainer = 12\n"
              u"IsLocked = True\nCharacter = К");
}

TEST(RecordDefaultsTest, FreshRecordsAreEmptyAndConstructorsFillFieldsInOrder) {
    const GameData data;
    EXPECT_FALSE(data.Alphabet.has_value());
    EXPECT_TRUE(data.Languages.empty());
    EXPECT_TRUE(data.AllCategories.empty());
    // Language and player exist from the start, so code can read them on a new state before
    // anything is loaded. The alphabet, by contrast, starts without a value.
    ASSERT_NE(data.CurrentLanguage, nullptr);
    EXPECT_TRUE(data.CurrentLanguage->FullIconName.empty());
    ASSERT_NE(data.CurrentPlayer, nullptr);
    EXPECT_FALSE(data.CurrentPlayer->Debug_Mode);
    EXPECT_EQ(data.CurrentPlayer->Coins, 0);
    EXPECT_FALSE(data.CurrentPlayer->isTutorialModeDone);
    EXPECT_EQ(data.CurrentPlayer->showInterstitial, 0);
    EXPECT_NE(GameData{}.CurrentPlayer, data.CurrentPlayer);  // each state has its own player

    // The first two arguments are both numbers, so swapping them would still compile; different
    // values show which field each one fills.
    const DisplayingLetter letter(4, 7, u'ß');
    EXPECT_EQ(letter.CellIndexPool, 4);
    EXPECT_EQ(letter.CellIndexWordContainer, 7);
    EXPECT_EQ(letter.Character, u'ß');
    EXPECT_FALSE(letter.IsLocked);

    const Point point(1.f, 2.f, 3.f, 4.f);
    EXPECT_EQ(point.pointX, 1.f);
    EXPECT_EQ(point.pointY, 2.f);
    EXPECT_EQ(point.pointZ, 3.f);
    EXPECT_EQ(point.size, 4.f);
    EXPECT_EQ(Point().size, 0.f);
}

TEST(LanguageIdTest, NamesAndNumbersGoBothWays) {
    // Numbers 0 to 42 each have a name that leads back to the same number. This also means that no
    // two of them share a name.
    for (int i = 0; i <= 42; ++i) {
        const auto id = static_cast<LanguageId>(i);
        const std::string_view name = LanguageIdName(id);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(LanguageIdFromName(name), id) << name;
    }
    // The loop would still pass if names and numbers were shifted together, so some pairs are
    // fixed here.
    EXPECT_EQ(LanguageIdName(LanguageId::English), "English");
    EXPECT_EQ(LanguageIdName(LanguageId::Russian), "Russian");
    EXPECT_EQ(static_cast<int>(LanguageId::Ukrainian), 38);
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(3)), "Belarusian");
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(31)), "SerboCroatian");
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(41)), "ChineseTraditional");
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(42)), "Unknown");
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(43)), "");
    EXPECT_EQ(LanguageIdName(static_cast<LanguageId>(-1)), "");

    EXPECT_EQ(LanguageIdFromName("english"), std::nullopt);
    // The second argument turns on matching without regard to letter case; left out, the name must
    // match exactly.
    EXPECT_EQ(LanguageIdFromName("english", true), LanguageId::English);
    EXPECT_EQ(LanguageIdFromName("SERBOCROATIAN", true), LanguageId::SerboCroatian);
    EXPECT_EQ(LanguageIdFromName(""), std::nullopt);
    // The beginning of a name is not enough.
    EXPECT_EQ(LanguageIdFromName("Englis"), std::nullopt);
}

}  // namespace
