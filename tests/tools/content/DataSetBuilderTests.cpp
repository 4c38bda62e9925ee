// The shipped data set: built from a tiny table set (languages from the headers, prices and states from
// the settings), in agreement with the content-table import, and the full generated set as the game
// loads it.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/ClassState.h"
#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Resources.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/localization/ParseLocalizationcCSV.h"
#include "tools/content/ContentReader.h"
#include "tools/content/DataSetBuilder.h"
#include "tools/content/ProcessRunner.h"

using namespace content_test;
namespace fs = std::filesystem;
using State = ConstantsManager::StateOfCategories;

namespace {

// Two categories, three levels, a language order that differs between the two tables, and the
// settings rows in another order than the categories.
void WriteTinyTables(const fs::path& folder) {
    // The ids 0 and 3 leave a gap, so an Id cannot be mistaken for a place in the list: Природа is
    // at index 1 but has Id 3. This table ends without a newline and the level table ends with
    // one, so both endings are read.
    engine::test::WriteFile(folder / kCategories,
                            "Id,State,Russian,English,german\n"
                            "0,OPENED,Животные,Животные,Животные\n"
                            "3,FREE,Природа,Природа,Природа");
    // The Nature row stands between two Animals rows, so the order of the whole table differs from
    // the order inside a category: Sun is the second row here but level 0 of Nature.
    engine::test::WriteFile(folder / kLevels,
                            "Category,Picture,Russian,English,German\n"
                            "Animals,noto:cat-face,Кот,Cat,Katze\n"
                            "Nature,noto:sun,Солнце,Sun,Sonne\n"
                            "Animals,noto:dog,Собака,Dog,Hund\n");
    // Each row that begins with Kind names the columns for the rows under it, so one file holds
    // three layouts. Category 3 comes before category 0: matching by position instead of by Id
    // would give Animals the folder of Nature. There is no German row, although both content
    // tables have a German column.
    engine::test::WriteFile(folder / kSettings,
                            "Kind,Id,Price,TypeOfPrice,NamePictureForLevels\n"
                            "Category,3,0,VIRTUAL_CURRENCY,Nature\n"
                            "Category,0,0,VIRTUAL_CURRENCY,Animals\n"
                            "Kind,Coins\n"
                            "Player,250\n"
                            "Kind,FullIconName,EnglishFullName,SystemAnalog,Picture\n"
                            "Language,Russian,Русский,Russian,flag:ru-4x3\n"
                            "Language,English,English,English,flag:gb-4x3");
    // The fixture needs a table set that reads without problems, so each category folder gets its
    // picture row. None of the data set tests look at these colours.
    engine::test::WriteFile(folder / kPictures,
                            "Kind,Folder,Picture,From,To\n"
                            "Category,Animals,noto:paw-prints,#FFFFFF,#000000\n"
                            "Category,Nature,noto:deciduous-tree,#102030,#405060");
}

// Googletest makes a new fixture for every test, so each one has its own folder, tables and built
// set, and may overwrite a table without disturbing the others.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        WriteTinyTables(dir.path());
        model = ContentReader::Read(dir.path(), problems);
        // A fatal failure here makes googletest skip the test body, so no test goes on to use the
        // null data pointer.
        ASSERT_TRUE(problems.empty()) << Describe(problems);
        data = DataSetBuilder::Build(model);
    }
    // Runs even when SetUp failed. The log belongs to the whole process, so the echo has to be
    // turned on again for the tests that follow.
    void TearDown() override {
        engine::Log::Clear();
        engine::Log::SetEcho(true);
    }

    engine::test::TempDir dir;
    ContentProblems problems;
    content::Model model;
    // Stays null until SetUp has built it. The tests keep plain references into this set, which
    // hold as long as the fixture owns it.
    std::shared_ptr<GameData> data;
};

TEST_F(BuilderTest, CategoriesTakeStatesFromTheirTableAndPricesAndFoldersFromTheSettings) {
    // Fatal, because the next lines index both entries.
    ASSERT_EQ(data->AllCategories.size(), 2u);
    const Category& animals = *data->AllCategories[0];
    const Category& nature = *data->AllCategories[1];
    EXPECT_EQ(animals.Id, 0);
    EXPECT_EQ(animals.CategoryState, State::OPENED);
    EXPECT_EQ(animals.NamePictureForLevels, u"Animals");
    EXPECT_EQ(nature.Id, 3);
    EXPECT_EQ(nature.CategoryState, State::FREE);
    EXPECT_EQ(nature.Price, 0);
    EXPECT_EQ(nature.TypeOfPrice, ConstantsManager::TypeOfPrice::VIRTUAL_CURRENCY);
    EXPECT_EQ(nature.NamePictureForLevels, u"Nature");
    // A shipped set carries no progress: nothing is bought and no picture has been counted yet.
    for (const auto& category : data->AllCategories) {
        EXPECT_FALSE(category->CategorPurchased);
        EXPECT_EQ(category->ImgCounter, 0);
    }
    EXPECT_EQ(data->CurrentPlayer->Coins, 250);
    EXPECT_FALSE(data->CurrentPlayer->isTutorialModeDone);
}

TEST_F(BuilderTest, NameAndWordFieldsTakeTheLanguageOfTheirColumnHeader) {
    const Category& nature = *data->AllCategories[1];
    ASSERT_EQ(nature.TranslatableFields.size(), 3u);
    // Both tables have their language columns in this order, so one list serves the names and the
    // words.
    const LanguageId expected[] = {LanguageId::Russian, LanguageId::English, LanguageId::German};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nature.TranslatableFields[i]->SystemAnalog, expected[i]) << i;  // "german" in lower case too
        // The same word stands in all three name columns, so only the language of the field shows
        // which column it came from.
        EXPECT_EQ(nature.TranslatableFields[i]->Name, u"Природа");
    }
    const Level& sun = *nature.Levels.at(0);
    ASSERT_EQ(sun.TranslatableFields.size(), 3u);
    EXPECT_EQ(sun.TranslatableFields[0]->Word, u"Солнце");
    EXPECT_EQ(sun.TranslatableFields[2]->Word, u"Sonne");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sun.TranslatableFields[i]->SystemAnalog, expected[i]);
    // The number counts through the whole table from 1, so Sun has 2 although its index in Nature
    // is 0.
    EXPECT_EQ(sun.TranslatableFields[0]->LevelId, 2);  // its row in the level table
}

TEST_F(BuilderTest, LevelsGoToTheirCategoryInTableOrderWithTheTutorialFirst) {
    const Category& animals = *data->AllCategories[0];
    ASSERT_EQ(animals.Levels.size(), 2u);
    // Field 1 is the English column. Dog is the third row of the table but becomes level 1 here,
    // because the Nature row between them goes elsewhere.
    EXPECT_EQ(animals.Levels[0]->TranslatableFields[1]->Word, u"Cat");
    EXPECT_EQ(animals.Levels[1]->TranslatableFields[1]->Word, u"Dog");
    // This compares pointers: the tutorial level must be the very object in the list, not an equal
    // copy.
    EXPECT_EQ(animals.GetLevelForTutorial(), animals.Levels[0]);
    for (const auto& level : animals.Levels) {
        EXPECT_FALSE(level->IsCompleted);
        EXPECT_TRUE(level->LettersInPool.empty());
        EXPECT_TRUE(level->Points.empty());
    }
}

TEST_F(BuilderTest, LanguagesFollowTheSettingsAndEnglishIsTheChosenOne) {
    ASSERT_EQ(data->Languages.size(), 2u);
    EXPECT_EQ(data->Languages[0]->FullIconName, u"Russian");
    // The value is taken from the settings as it stands, so this column gives the Cyrillic name.
    EXPECT_EQ(data->Languages[0]->EnglishFullName, u"Русский");
    EXPECT_EQ(data->Languages[0]->SystemAnalog, LanguageId::Russian);
    EXPECT_EQ(data->Languages[1]->SystemAnalog, LanguageId::English);
    // No settings row marks a chosen language, so the choice of English comes from the builder.
    EXPECT_EQ(data->CurrentLanguage->SystemAnalog, LanguageId::English);
    EXPECT_NE(data->CurrentLanguage, data->Languages[1]);  // a record of its own, as a saved text reads back
}

TEST_F(BuilderTest, TheRecordsAgreeWithWhatTheImportReads) {
    // The import reads the same folder a second time by its own route, so a difference between the
    // two readers shows up here.
    ParseLocalizationcCSV import(dir.path());
    const auto categories = import.ParseLocalizationForCategories();
    const auto levels = import.ParseLocalizationForLevels();
    ASSERT_TRUE(categories && levels);
    ASSERT_EQ(categories->size(), data->AllCategories.size());
    for (size_t c = 0; c < categories->size(); ++c) {
        const Category& imported = *(*categories)[c];
        const Category& built = *data->AllCategories[c];
        EXPECT_EQ(imported.Id, built.Id);
        EXPECT_EQ(imported.CategoryState, built.CategoryState);
        ASSERT_EQ(imported.TranslatableFields.size(), built.TranslatableFields.size());
        for (size_t f = 0; f < imported.TranslatableFields.size(); ++f) {
            EXPECT_EQ(imported.TranslatableFields[f]->Name, built.TranslatableFields[f]->Name);
            // The import leaves 0 here; the data set must not, or no name would ever match a language.
            EXPECT_EQ(imported.TranslatableFields[f]->SystemAnalog, LanguageId::Afrikaans);
            EXPECT_NE(built.TranslatableFields[f]->SystemAnalog, LanguageId::Afrikaans);
        }
    }
    // The import lists the levels in table order: Cat, Sun, Dog.
    ASSERT_EQ(levels->size(), 3u);
    // Undoes the grouping by category, so that index l means the same table row on both sides:
    // Dog, row 3, is found as the second level of Animals.
    const std::shared_ptr<Level> builtInTableOrder[] = {data->AllCategories[0]->Levels[0],
                                                        data->AllCategories[1]->Levels[0],
                                                        data->AllCategories[0]->Levels[1]};
    for (size_t l = 0; l < 3; ++l) {
        const auto& a = (*levels)[l]->TranslatableFields;
        const auto& b = builtInTableOrder[l]->TranslatableFields;
        ASSERT_EQ(a.size(), b.size());
        for (size_t f = 0; f < a.size(); ++f) {
            EXPECT_EQ(a[f]->Word, b[f]->Word);
            // For words the import does set the language, so the two sides can be compared
            // directly, unlike the category names above.
            EXPECT_EQ(a[f]->SystemAnalog, b[f]->SystemAnalog);
        }
    }
}

TEST_F(BuilderTest, TheWrittenTextReadsBackAndAnUnchangedSetIsNotRewritten) {
    const fs::path file = DataSetBuilder::FileIn(dir / "out");
    EXPECT_EQ(file, dir / "out/Data/GameData.json");
    bool changed = false;
    // Nothing has made the out folder yet, so Write has to create the folders on the way to the
    // file.
    ASSERT_TRUE(DataSetBuilder::Write(*data, file, &changed));
    EXPECT_TRUE(changed);
    GameData loaded;
    ASSERT_TRUE(GameDataJson::FromJson(*engine::FileIo::ReadText(file), loaded));
    // Comparing the two JSON texts covers the whole set at once; the records themselves are
    // separate objects whose pointers would differ.
    EXPECT_EQ(GameDataJson::ToJson(loaded), GameDataJson::ToJson(*data));
    ASSERT_TRUE(DataSetBuilder::Write(*data, file, &changed));
    // The flag still holds true from the first call, so Write must set it to false itself when the
    // text is the same.
    EXPECT_FALSE(changed);
}

TEST_F(BuilderTest, TheBuildCommandRefusesTablesWithProblemsAndWritesNothing) {
    // Replaces the level table after SetUp has read the good one, so only the tool, run as its own
    // process, meets the small letter in "cat".
    engine::test::WriteFile(dir / kLevels, "Category,Picture,Russian,English,German\nAnimals,noto:cat-face,Кот,cat,Katze");
    const ProcessRunner::Result run = ProcessRunner::Run(
        kTool.string(), {"build", "--content", dir.path().string(), "--out", (dir / "out").string()}, dir.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("row 1 (line 2), column 3 (English): \"cat\" starts with a small letter"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "out/Data/GameData.json"));
}

// The data set the build made from the shipped tables, as every start of the game reads it.
TEST(ShippedDataSetTest, TheGeneratedSetLoadsWithEveryLevel) {
    // Reads what the build has written, so the build must have run before this test.
    const std::optional<std::string> text = engine::FileIo::ReadText(DataSetBuilder::FileIn(kGenerated));
    ASSERT_TRUE(text) << "the build writes " << DataSetBuilder::FileIn(kGenerated);
    GameData data;
    std::string error;
    ASSERT_TRUE(GameDataJson::FromJson(*text, data, &error)) << error;

    size_t levels = 0;
    for (const auto& category : data.AllCategories) {
        levels += category->Levels.size();
        // Afrikaans is the language with value 0, so finding it here would mean a name whose
        // language was never set.
        for (const auto& name : category->TranslatableFields) EXPECT_NE(name->SystemAnalog, LanguageId::Afrikaans);
        for (const auto& level : category->Levels) ASSERT_EQ(level->TranslatableFields.size(), 5u);
    }
    // Animals has 101 levels, as its first one is the tutorial, and the other nine categories have
    // 100 each: 101 + 900 = 1001.
    EXPECT_EQ(levels, 1001u);
    ASSERT_EQ(data.AllCategories.size(), 10u);
    const Category& tutorial = *data.AllCategories[0];
    EXPECT_EQ(tutorial.Id, 0);
    EXPECT_EQ(tutorial.NamePictureForLevels, u"Animals");
    EXPECT_EQ(tutorial.GetLevelForTutorial(), tutorial.Levels.at(0));
    EXPECT_EQ(data.Languages.size(), 5u);
}

TEST(ShippedDataSetTest, TheGameFindsTheGeneratedSetAmongItsResources) {
    engine::Log::SetEcho(false);
    // Both resets come before the load, so that the set is looked for and read anew instead of
    // being taken from an earlier test.
    engine::Resources::ResetFolders();
    engine::ClassState::ResetAll();
    const std::shared_ptr<GameData> data = DataManager::SharedGameData();
    size_t levels = 0;
    for (const auto& category : data->AllCategories) levels += category->Levels.size();
    EXPECT_EQ(levels, 1001u);
    // Drops the shared state again so that later tests do not start with this set loaded; the
    // local pointer keeps it alive until the end of the test.
    engine::ClassState::ResetAll();
    engine::Log::SetEcho(true);
}

} // namespace
