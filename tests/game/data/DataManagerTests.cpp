/*
 * Drives DataManager inside a headless engine and checks coins, alphabet building, category
 * lookup, board cleaning, saving and the shared GameData record, then checks the shipped starter
 * set. A fixture test fills the shared record, calls Start() to load a scene whose builder adds a
 * DataManager, and reads the outcome from that record, from PlayerPrefs or from the log. Input
 * that the manager reads while starting, such as a stored save or the language key, has to be in
 * place before Start(). The later tests use a bare runner without a scene, because requesting the
 * shared record is enough to load the resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"

using namespace engine;
using State = ConstantsManager::StateOfCategories;

namespace {

// The English word comes first and the Russian one second, so position and language can be told
// apart by a test.
std::shared_ptr<Level> MakeLevel(std::u16string english, std::u16string russian = {}) {
    auto level = std::make_shared<Level>();
    auto en = std::make_shared<LevelTranslatableField>();
    en->Word = std::move(english);
    en->SystemAnalog = LanguageId::English;
    level->TranslatableFields.push_back(en);
    // An empty Russian word adds no field at all, so the level then has a single translation
    // instead of a blank second one.
    if (!russian.empty()) {
        auto ru = std::make_shared<LevelTranslatableField>();
        ru->Word = std::move(russian);
        ru->SystemAnalog = LanguageId::Russian;
        level->TranslatableFields.push_back(ru);
    }
    return level;
}

// Each word becomes a level with an English word alone, and an empty word list gives a category
// without levels. The name is tagged English whatever script it is written in.
std::shared_ptr<Category> MakeCategory(int id, std::u16string name, State state, std::vector<std::u16string> words) {
    auto category = std::make_shared<Category>();
    category->Id = id;
    category->CategoryState = state;
    auto field = std::make_shared<CategoryTranslatableField>();
    field->Name = std::move(name);
    field->SystemAnalog = LanguageId::English;
    category->TranslatableFields.push_back(field);
    for (auto& w : words) category->Levels.push_back(MakeLevel(w));
    return category;
}

// Words made of `count` distinct letters, starting at `first`.
std::vector<std::u16string> Letters(char16_t first, int count) {
    // Five letters go into each word: a count of 26 gives five full words and a sixth with one
    // letter, while 25 gives exactly five.
    std::vector<std::u16string> words;
    std::u16string word;
    for (int i = 0; i < count; ++i) {
        word.push_back(static_cast<char16_t>(first + i));
        // The exchange hands over the full word and leaves an empty one to go on with.
        if (word.size() == 5) words.push_back(std::exchange(word, {}));
    }
    // Without this check a count that divides by five would add an empty word at the end.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Puts one entry into each of the three board lists, so a reset board shows sizes of 0 and an
// untouched one sizes of 1.
void AddBoard(Level& level) {
    auto a = std::make_shared<DisplayingLetter>(0, -1, u'A');
    level.LettersInPool.push_back(a);
    level.LettersInWordContainer.push_back(std::make_shared<DisplayingLetter>(1, 0, u'B'));
    level.Points.push_back(std::make_shared<Point>(1.f, 2.f, 0.f, 50.f));
}

// Each test gets a new runner and an emptied record. The record is shared with the manager, so a
// test can prepare input and read results through data without asking the manager.
class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() : runner(Options()) {
        data = DataManager::SharedGameData();
        data->AllCategories.clear();
        data->CurrentPlayer->Coins = 0;
        data->CurrentPlayer->Debug_Mode = false;
    }
    // Static because the constructor calls it to initialise runner, before the fixture's own
    // members are ready.
    static HeadlessRunner::Options Options() {
        HeadlessRunner::Options o;
        // The builder runs on each load of the scene, so a second load creates another Managers
        // object with another DataManager. The reload tests depend on that.
        o.registerScenes = [] {
            SceneManager::Register("Scene", 0, [] { GameObject::Create("Managers")->AddComponent<DataManager>(); });
        };
        return o;
    }
    // Runs one frame after the load because the alphabet is built on the manager's first frame.
    // The result is the kept instance, which after a second load is still the first one.
    DataManager* Start() {
        runner.LoadScene("Scene");
        runner.Frames(1);
        return DataManager::I();
    }

    HeadlessRunner runner;
    std::shared_ptr<GameData> data;
};

TEST_F(DataManagerTest, CoinsAtTheBalanceBoundary) {
    DataManager* dm = Start();
    struct Case {
        int coins, price;
        bool bought;
        int left;
    };
    // A price equal to the balance is affordable: 10 for 10 leaves 0. With 9 for 10 the purchase
    // is refused and the 9 coins stay, and a price of 0 succeeds even on an empty balance.
    for (const Case c : {Case{10, 10, true, 0}, Case{9, 10, false, 9}, Case{0, 0, true, 0}, Case{30, 1, true, 29}}) {
        data->CurrentPlayer->Coins = c.coins;
        EXPECT_EQ(dm->BuyForCoins(c.price), c.bought) << c.coins << " for " << c.price;
        EXPECT_EQ(data->CurrentPlayer->Coins, c.left);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));  // spending does not save
}

// Coins stop at the ends of an int, whatever a tampered save holds.
TEST_F(DataManagerTest, CoinsSaturateInsteadOfOverflowing) {
    DataManager* dm = Start();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int coins, prize, after;
    };
    // Both ends are covered: kMax - 5 plus 10 would pass the top by 5 and stops at kMax, and kMin
    // minus 1 stays at kMin. The last case, 5 + 10 = 15, shows that ordinary sums are not clamped.
    for (const Case c : {Case{kMax, 10, kMax}, Case{kMax - 5, 10, kMax}, Case{kMin, -1, kMin}, Case{5, 10, 15}}) {
        data->CurrentPlayer->Coins = c.coins;
        dm->AddPrize(c.prize);
        EXPECT_EQ(data->CurrentPlayer->Coins, c.after) << c.coins << " + " << c.prize;
    }
    // Paying -10 amounts to gaining 10 on a full balance, so the purchase counts as made while the
    // balance stays at kMax.
    data->CurrentPlayer->Coins = kMax;
    EXPECT_TRUE(dm->BuyForCoins(-10));  // a negative price from a tampered category
    EXPECT_EQ(data->CurrentPlayer->Coins, kMax);
}

// Debug mode holds back the save that AddPrize makes, not the coins themselves. SaveGameState
// ignores the flag, which is how the 10 coins reach the store before the flag is cleared.
TEST_F(DataManagerTest, AddPrizeSavesUnlessInDebugMode) {
    DataManager* dm = Start();
    data->CurrentPlayer->Debug_Mode = true;
    dm->AddPrize(10);
    EXPECT_EQ(data->CurrentPlayer->Coins, 10);
    EXPECT_FALSE(PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));
    dm->SaveGameState();  // an unconditional save writes the new balance
    GameData reread;
    ASSERT_TRUE(GameDataJson::FromJson(PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), reread));
    EXPECT_EQ(reread.CurrentPlayer->Coins, 10);

    data->CurrentPlayer->Debug_Mode = false;
    dm->AddPrize(5);
    ASSERT_TRUE(GameDataJson::FromJson(PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), reread));
    EXPECT_EQ(reread.CurrentPlayer->Coins, 15);
}

// The limit is tested between categories, never inside one. One category of 30 is taken whole, 20
// letters let the next category in for 30, exactly 25 is not yet more than 25 and goes on to 28,
// and 26 stops there.
TEST_F(DataManagerTest, AlphabetStopsOnlyBetweenCategoriesOnceItHoldsMoreThan25Letters) {
    struct Case {
        const char* what;
        int first, second;
        size_t expected;
    };
    for (const Case c : {Case{"30 letters from one category", 30, 10, 30}, Case{"20 then 10 more", 20, 10, 30},
                         Case{"exactly 25 goes on", 25, 3, 28}, Case{"26 ends it", 26, 3, 26}}) {
        // The second range starts 100 code units after the first, so the two never share a letter
        // and the expected sizes are plain sums.
        data->AllCategories = {MakeCategory(0, u"First", State::OPENED, Letters(u'a', c.first)),
                               MakeCategory(1, u"Second", State::OPENED, Letters(static_cast<char16_t>(u'a' + 100), c.second))};
        // The scene is loaded on the first pass alone. Later passes keep the manager and rely on
        // ReloadAlphabet to replace the alphabet of the previous case.
        DataManager* dm = DataManager::I() ? DataManager::I() : Start();
        dm->ReloadAlphabet();
        ASSERT_TRUE(data->Alphabet.has_value()) << c.what;
        EXPECT_EQ(data->Alphabet->size(), c.expected) << c.what;
        EXPECT_EQ(data->Alphabet->front(), u'a') << c.what;  // order of first appearance
    }
}

TEST_F(DataManagerTest, AlphabetIsBuiltFromTheCurrentLanguageOnTheKeptManagersFirstFrame) {
    auto category = MakeCategory(0, u"Animals", State::OPENED, {});
    category->Levels.push_back(MakeLevel(u"Cat", u"Кот"));
    data->AllCategories = {category};
    // Has to be stored before Start(), since the alphabet is built during it. An alphabet taken
    // from the English word would read Cat.
    PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "Russian");
    Start();
    ASSERT_TRUE(data->Alphabet.has_value());
    EXPECT_EQ(std::u16string(data->Alphabet->begin(), data->Alphabet->end()), u"Кот");
}

// The Russian name is on the category but stands second, so searching for it finds nothing. The
// name with Ё shows that case folding reaches beyond ASCII.
TEST_F(DataManagerTest, CategoryByNameIgnoresCaseAndLooksOnlyAtTheFirstName) {
    auto animals = MakeCategory(0, u"Animals", State::OPENED, {u"Cat"});
    auto second = std::make_shared<CategoryTranslatableField>();
    second->Name = u"Животные";
    second->SystemAnalog = LanguageId::Russian;
    animals->TranslatableFields.push_back(second);
    data->AllCategories = {animals, MakeCategory(1, u"Ёлки", State::OPENED, {u"Tree"})};
    DataManager* dm = Start();
    EXPECT_EQ(dm->GetCategoryByName(u"animals"), animals);
    EXPECT_EQ(dm->GetCategoryByName(u"ANIMALS"), animals);
    EXPECT_EQ(dm->GetCategoryByName(u"ёлки"), data->AllCategories[1]);
    EXPECT_EQ(dm->GetCategoryByName(u"Животные"), nullptr);
    EXPECT_EQ(dm->GetCategoryByName(u""), nullptr);
    // Comparing addresses shows that the getter hands out the record's own list and not a copy.
    EXPECT_EQ(&dm->GetCategories(), &data->AllCategories);
}

TEST_F(DataManagerTest, TutorialCategoryNameFollowsTheLanguage) {
    DataManager* dm = Start();
    EXPECT_FALSE(dm->GetNameOfTutorialCategory().has_value());
    // The category with Id 0 stands second, so picking the first entry of the list would give
    // Sport and fail.
    data->AllCategories = {MakeCategory(3, u"Sport", State::OPENED, {}), MakeCategory(0, u"Animals", State::OPENED, {})};
    EXPECT_EQ(dm->GetNameOfTutorialCategory(), std::optional<std::u16string>(u"Animals"));
}

// The current board is that of the first level not yet completed, here Levels[1] of the opened
// category. A category in state FREE keeps its board, and one whose levels are all completed has
// no current board to reset.
TEST_F(DataManagerTest, CleaningResetsTheCurrentBoardOfOpenedCategoriesOnly) {
    auto opened = MakeCategory(0, u"Open", State::OPENED, {u"One", u"Two"});
    opened->Levels[0]->IsCompleted = true;
    AddBoard(*opened->Levels[0]);
    AddBoard(*opened->Levels[1]);
    auto locked = MakeCategory(1, u"Locked", State::FREE, {u"Three"});
    AddBoard(*locked->Levels[0]);
    auto done = MakeCategory(2, u"Done", State::OPENED, {u"Four"});
    done->Levels[0]->IsCompleted = true;
    AddBoard(*done->Levels[0]);
    data->AllCategories = {opened, locked, done};
    DataManager* dm = Start();
    dm->CleanAllLastLevelsInCategeroies();
    EXPECT_TRUE(opened->Levels[1]->LettersInPool.empty());
    EXPECT_TRUE(opened->Levels[1]->LettersInWordContainer.empty());
    EXPECT_TRUE(opened->Levels[1]->Points.empty());
    EXPECT_EQ(opened->Levels[0]->LettersInPool.size(), 1u);  // completed: untouched
    EXPECT_EQ(locked->Levels[0]->LettersInPool.size(), 1u);
    EXPECT_EQ(done->Levels[0]->Points.size(), 1u);
}

// With no save stored, starting leaves the categories already in the record alone, and saving
// writes both levels although neither was played.
TEST_F(DataManagerTest, FirstStartKeepsTheShippedContentAndTheFirstSaveWritesItWhole) {
    data->AllCategories = {MakeCategory(0, u"Animals", State::OPENED, {u"Cat", u"Dog"})};
    DataManager* dm = Start();
    EXPECT_EQ(data->AllCategories.size(), 1u);
    dm->SaveGameState();
    GameData reread;
    ASSERT_TRUE(GameDataJson::FromJson(PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), reread));
    ASSERT_EQ(reread.AllCategories.size(), 1u);
    EXPECT_EQ(reread.AllCategories[0]->Levels.size(), 2u);
}

TEST_F(DataManagerTest, StateSurvivesASceneReloadOnlyWhenSaved) {
    data->AllCategories = {MakeCategory(0, u"Animals", State::OPENED, {u"Cat"})};
    DataManager* dm = Start();
    dm->SaveGameState();
    data->CurrentPlayer->Coins = 77;  // not saved
    // No frame runs between the load and the checks, so the save is read back during the load
    // itself. The unsaved 77 gives way to the stored 0, written into the same record object.
    runner.LoadScene("Scene");
    EXPECT_EQ(data->CurrentPlayer->Coins, 0);
    EXPECT_EQ(DataManager::SharedGameData(), data);  // still the same record

    DataManager::I()->AddPrize(5);  // saves
    runner.LoadScene("Scene");
    EXPECT_EQ(data->CurrentPlayer->Coins, 5);
}

// The second load builds a new manager, which gives way to the first. Its GameObject stays behind,
// hence two roots with the same name but a single DataManager.
TEST_F(DataManagerTest, LaterCopiesRemoveThemselvesAndTheKeptOneAnswers) {
    DataManager* first = Start();
    ASSERT_NE(first, nullptr);
    runner.LoadScene("Scene");
    runner.Frames(1);
    EXPECT_EQ(DataManager::I(), first);
    EXPECT_EQ(runner.engine().FindObjectsOfType<DataManager>().size(), 1u);
    GameObject* second = GameObject::Find("Managers");
    ASSERT_NE(second, nullptr);
    // Both the kept object and the new scene's holder are named Managers; the new one lost its manager.
    int holders = 0;
    for (const auto& root : runner.engine().roots())
        if (root->name() == "Managers") ++holders;
    EXPECT_EQ(holders, 2);
}

TEST_F(DataManagerTest, UnreadableSaveIsKeptAsideAndNotAppliedAtAll) {
    data->AllCategories = {MakeCategory(0, u"Animals", State::OPENED, {u"Cat"})};
    data->CurrentPlayer->Coins = 40;
    // The coins are well formed and the category Id is a string where a number belongs. One bad
    // field refuses the whole text, and the raw text is stored unchanged under the second key.
    const std::string broken = R"({"CurrentPlayer":{"Coins":999},"AllCategories":[{"Id":"oops"}]})";
    PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, broken);
    Log::Clear();
    Start();
    EXPECT_EQ(data->CurrentPlayer->Coins, 40);  // not even the readable part
    EXPECT_EQ(data->AllCategories.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString(DataManager::UNREADABLE_GAME_DATA_KEY), broken);
    const auto errors = Log::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameData.unreadable"), std::string::npos);
}

TEST_F(DataManagerTest, SavesOnQuitUnlessInDebugMode) {
    for (const bool debug : {true, false}) {
        DataManager* dm = DataManager::I() ? DataManager::I() : Start();
        (void)dm;
        // Removes what an earlier pass may have written, so the key's presence afterwards tells
        // about this quit alone.
        PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
        data->CurrentPlayer->Debug_Mode = debug;
        data->CurrentPlayer->Coins = 12;
        if (debug) {
            // OnApplicationQuit of the kept manager, without ending the test's engine.
            runner.engine().Quit();
            EXPECT_FALSE(PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));
            // The engine has quit, so the next pass needs a restart, and the record is fetched and
            // emptied again as in the fixture's constructor.
            runner.Restart();
            data = DataManager::SharedGameData();
            data->AllCategories.clear();
        } else {
            runner.engine().Quit();
            EXPECT_TRUE(PlayerPrefs::HasKey(ConstantsManager::PP_GAME_DATA));
        }
    }
}

} // namespace

namespace {

// Content rules for the starter set: the tutorial category comes first with Id 0, its tutorial
// level is its first level, and translations follow one fixed language order. A new category or
// level has to keep them.
TEST(ShippedDataSetTest, StarterSetFollowsTheDataSetRules) {
    HeadlessRunner runner(HeadlessRunner::Options{});
    Log::Clear();
    auto data = DataManager::SharedGameData();
    EXPECT_TRUE(Log::ErrorLines().empty());
    ASSERT_GE(data->AllCategories.size(), 3u);
    const auto& tutorial = data->AllCategories[0];
    EXPECT_EQ(tutorial->Id, 0);
    ASSERT_NE(tutorial->GetLevelForTutorial(), nullptr);
    EXPECT_EQ(tutorial->GetLevelForTutorial(), tutorial->Levels[0]);
    const std::vector<LanguageId> order{LanguageId::Russian, LanguageId::English, LanguageId::German,
                                        LanguageId::French, LanguageId::Spanish};
    int opened = 0;
    for (const auto& category : data->AllCategories) {
        if (category->CategoryState == State::OPENED) ++opened;
        ASSERT_EQ(category->TranslatableFields.size(), order.size());
        for (const auto& level : category->Levels) {
            ASSERT_EQ(level->TranslatableFields.size(), order.size());
            // Fields are matched by index, so a swapped pair of languages fails even when both
            // words exist. The length limit counts UTF-16 units, and a word passes the capital
            // check when upper-casing its first unit changes nothing.
            for (size_t i = 0; i < order.size(); ++i) {
                const auto& field = level->TranslatableFields[i];
                EXPECT_EQ(field->SystemAnalog, order[i]);
                EXPECT_FALSE(field->Word.empty());
                EXPECT_LE(field->Word.size(), 10u) << Utf16To8(field->Word);
                EXPECT_EQ(ToUpperSimple(field->Word.substr(0, 1)), field->Word.substr(0, 1)) << Utf16To8(field->Word);
            }
        }
    }
    EXPECT_GE(opened, 3);
    EXPECT_EQ(data->Languages.size(), 5u);
}

TEST(ShippedDataSetTest, AnUnreadableSetIsOneErrorLineNamingTheField) {
    HeadlessRunner runner(HeadlessRunner::Options{});
    const std::filesystem::path folder = runner.dataDir() / "resources";
    std::filesystem::create_directories(folder / "Data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(folder / "Data" / "GameData.json") << R"({"CurrentPlayer":{"Coins":"many"}})";
    const auto previous = Resources::Folders();
    Resources::SetFolders({folder});
    Log::Clear();
    DataManager::SharedGameData();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would then read from this folder.
    Resources::SetFolders(previous);
    const auto errors = Log::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Data/GameData"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"CurrentPlayer.Coins\""), std::string::npos) << errors[0];
}

} // namespace
