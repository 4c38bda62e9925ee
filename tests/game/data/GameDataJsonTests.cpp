/*
 * Checks that GameDataJson turns a GameData into JSON text and back without loss, and that a text
 * it refuses leaves the target as it was. The round-trip tests build a state, write it with
 * ToJson, read it with Load and compare values, bits or the text written again. The refusal tests
 * take a Snapshot before FromJson and compare against it afterwards. They run on a fixture that
 * silences and clears the engine log, so the error lines they count are their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/GameDataJson.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A cell of -1 is the value for a letter that stands in no cell of the word container. The pool
// index is set separately, so a letter can carry both.
std::shared_ptr<DisplayingLetter> Letter(int pool, int cell, char16_t c, bool locked = false) {
    auto letter = std::make_shared<DisplayingLetter>(pool, cell, c);
    letter->IsLocked = locked;
    return letter;
}

// The id goes into LevelId, which is written to the text like the other fields but plays no part
// in finding the word.
std::shared_ptr<LevelTranslatableField> Word(int id, std::u16string word, LanguageId language) {
    auto field = std::make_shared<LevelTranslatableField>();
    field->LevelId = id;
    field->Word = std::move(word);
    field->SystemAnalog = language;
    return field;
}

std::shared_ptr<CategoryTranslatableField> Name(std::u16string name, LanguageId language) {
    auto field = std::make_shared<CategoryTranslatableField>();
    field->Name = std::move(name);
    field->SystemAnalog = language;
    return field;
}

// A small state with every kind of field set away from its default.
GameData SampleState() {
    // Tests compare against these numbers directly: 123 coins, a showInterstitial of 4, two
    // languages and an alphabet of four letters. Changing one here means changing the expectations
    // further down.
    GameData data;
    data.Alphabet = std::vector<char16_t>{u'К', u'о', u'т', u'a'};
    auto russian = std::make_shared<Language>();
    russian->FullIconName = u"ru";
    russian->EnglishFullName = u"Russian";
    russian->SystemAnalog = LanguageId::Russian;
    auto english = std::make_shared<Language>();
    english->FullIconName = u"en";
    english->EnglishFullName = u"English";
    english->SystemAnalog = LanguageId::English;
    data.Languages = {russian, english};
    *data.CurrentLanguage = *russian;
    data.CurrentPlayer->Debug_Mode = true;
    data.CurrentPlayer->Coins = 123;
    data.CurrentPlayer->isTutorialModeDone = true;
    data.CurrentPlayer->showInterstitial = 4;

    // The two categories differ in most fields, so a mix-up between them shows. Category 1 is the
    // purchased one, with ImgCounter 7 + 1 = 8, a price of 100 * 1 = 100, WATCH_AD and HIT_OFFER.
    for (int c = 0; c < 2; ++c) {
        auto category = std::make_shared<Category>();
        category->CategorPurchased = c == 1;
        category->ImgCounter = 7 + c;
        // 0.25 is exact in binary, so the tests can compare it with plain equality.
        category->CurrentProgressDownload = 0.25f;
        category->Id = c;
        category->Price = 100 * c;
        category->TypeOfPrice = c == 1 ? ConstantsManager::TypeOfPrice::WATCH_AD
                                       : ConstantsManager::TypeOfPrice::VIRTUAL_CURRENCY;
        category->TranslatableFields = {Name(c == 0 ? u"Животные" : u"Спорт", LanguageId::Russian),
                                        Name(c == 0 ? u"Животные" : u"Спорт", LanguageId::English)};
        category->CategoryState = c == 0 ? ConstantsManager::StateOfCategories::OPENED
                                         : ConstantsManager::StateOfCategories::HIT_OFFER;
        category->NamePictureForLevels = c == 0 ? u"Animals" : u"Sport";
        for (int l = 0; l < 3; ++l) {
            auto level = std::make_shared<Level>();
            level->TranslatableFields = {Word(l, u"Кот", LanguageId::Russian), Word(l, u"Cat", LanguageId::English)};
            level->IsCompleted = l == 0;
            category->Levels.push_back(level);
        }
        data.AllCategories.push_back(category);
    }
    // A board in play: one letter stands in a cell and is also still listed in the pool.
    auto& level = *data.AllCategories[0]->Levels[1];
    // One object is put into both lists on purpose. The round-trip test relies on it to show what
    // happens to shared records.
    auto shared = Letter(0, 2, u'К', true);
    level.LettersInPool = {shared, Letter(1, -1, u'о'), Letter(2, -1, u'т')};
    level.LettersInWordContainer = {shared};
    // The second point keeps its defaults, so a list that mixes set and default entries is covered
    // too.
    level.Points = {std::make_shared<Point>(1.5f, -2.25f, 0.0f, 120.0f), std::make_shared<Point>()};
    return data;
}

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failed
// read the caller therefore still gets a GameData, left at its defaults, and goes on with it.
GameData Load(const std::string& text) {
    GameData data;
    EXPECT_TRUE(GameDataJson::FromJson(text, data)) << text.substr(0, 200);
    return data;
}

// Compares by value, since a loaded letter is never the same object as the one that was written.
void ExpectSameLetter(const DisplayingLetter& a, const DisplayingLetter& b) {
    EXPECT_EQ(a.CellIndexPool, b.CellIndexPool);
    EXPECT_EQ(a.CellIndexWordContainer, b.CellIndexWordContainer);
    EXPECT_EQ(a.Character, b.Character);
    EXPECT_EQ(a.IsLocked, b.IsLocked);
}

// For tests that provoke errors on purpose. Clearing before the test makes line counts exact, and
// TearDown runs even after a failed assertion, so echo is on again for whatever test comes next.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::Log::Clear();
        engine::Log::SetEcho(true);
    }
};

// Pins the exact text: key names as spelled, their order, and no spaces. Stored saves use these
// keys, so renaming a field in the output would make the reader pass over the old key and keep a
// default instead.
TEST(GameDataJsonTest, WritesEveryFieldByNameInDeclarationOrder) {
    // A default state still writes each key. Empty lists appear as [] and the language as the
    // number 0.
    EXPECT_EQ(GameDataJson::ToJson(GameData{}),
              R"({"Alphabet":[],"Languages":[],)"
              R"("CurrentLanguage":{"FullIconName":"","EnglishFullName":"","SystemAnalog":0},)"
              R"("CurrentPlayer":{"Debug_Mode":false,"Coins":0,"isTutorialModeDone":false,"showInterstitial":0},)"
              R"("AllCategories":[]})");

    // Enums are written as their numbers, here 30 for Russian and 2 for both WATCH_AD and OPENED,
    // and characters as code units, 97 for a and 1050 for К. Texts stay readable UTF-8 without
    // escapes, and whole floats keep a fraction, as in -2.0.
    GameData data;
    auto category = std::make_shared<Category>();
    category->CategorPurchased = true;
    category->ImgCounter = 3;
    category->CurrentProgressDownload = 0.5f;
    category->Price = 100;
    category->TypeOfPrice = ConstantsManager::TypeOfPrice::WATCH_AD;
    category->TranslatableFields = {Name(u"Животные", LanguageId::Russian)};
    category->CategoryState = ConstantsManager::StateOfCategories::OPENED;
    category->NamePictureForLevels = u"Animals";
    auto level = std::make_shared<Level>();
    level->TranslatableFields = {Word(1, u"Кот", LanguageId::Russian)};
    level->Points = {std::make_shared<Point>(1.5f, -2.0f, 0.0f, 100.0f)};
    level->LettersInWordContainer = {Letter(0, 0, u'К', true)};
    category->Levels = {level};
    data.AllCategories = {category};
    data.Alphabet = std::vector<char16_t>{u'a', u'К'};
    EXPECT_EQ(GameDataJson::ToJson(data),
              R"({"Alphabet":[97,1050],"Languages":[],)"
              R"("CurrentLanguage":{"FullIconName":"","EnglishFullName":"","SystemAnalog":0},)"
              R"("CurrentPlayer":{"Debug_Mode":false,"Coins":0,"isTutorialModeDone":false,"showInterstitial":0},)"
              R"("AllCategories":[{"CategorPurchased":true,"ImgCounter":3,"CurrentProgressDownload":0.5,"Id":0,)"
              R"("Price":100,"TypeOfPrice":2,"TranslatableFields":[{"SystemAnalog":30,"Name":"Животные"}],)"
              R"("CategoryState":2,"NamePictureForLevels":"Animals","Levels":[{"TranslatableFields":)"
              R"([{"LevelId":1,"Word":"Кот","SystemAnalog":30}],"IsCompleted":false,)"
              R"("Points":[{"pointX":1.5,"pointY":-2.0,"pointZ":0.0,"size":100.0}],)"
              R"("LettersInWordContainer":[{"CellIndexPool":0,"CellIndexWordContainer":0,"Character":1050,)"
              R"("IsLocked":true}],"LettersInPool":[]}]}]})");
}

// Writing the loaded state again must give the same text, which covers all that is written. A
// field the writer left out would still pass that check, so the values are also compared one by
// one.
TEST(GameDataJsonTest, RoundTripKeepsEveryFieldAndSplitsASharedLetter) {
    const GameData original = SampleState();
    const std::string text = GameDataJson::ToJson(original);
    const GameData loaded = Load(text);
    EXPECT_EQ(GameDataJson::ToJson(loaded), text);

    ASSERT_EQ(loaded.AllCategories.size(), 2u);
    const Category& category = *loaded.AllCategories[1];
    EXPECT_TRUE(category.CategorPurchased);
    EXPECT_EQ(category.ImgCounter, 8);
    EXPECT_EQ(category.CurrentProgressDownload, 0.25f);
    EXPECT_EQ(category.Id, 1);
    EXPECT_EQ(category.Price, 100);
    EXPECT_EQ(category.TypeOfPrice, ConstantsManager::TypeOfPrice::WATCH_AD);
    EXPECT_EQ(category.CategoryState, ConstantsManager::StateOfCategories::HIT_OFFER);
    EXPECT_EQ(category.NamePictureForLevels, u"Sport");
    EXPECT_EQ(category.TranslatableFields[0]->Name, u"Спорт");
    EXPECT_EQ(category.Levels[2]->TranslatableFields[1]->Word, u"Cat");
    EXPECT_EQ(loaded.CurrentPlayer->Coins, 123);
    EXPECT_TRUE(loaded.CurrentPlayer->Debug_Mode);
    EXPECT_EQ(loaded.CurrentLanguage->SystemAnalog, LanguageId::Russian);
    EXPECT_EQ(loaded.Alphabet, original.Alphabet);

    // Level 1 of category 0 is the one SampleState gives a board.
    const Level& before = *original.AllCategories[0]->Levels[1];
    const Level& after = *loaded.AllCategories[0]->Levels[1];
    ASSERT_EQ(after.LettersInPool.size(), before.LettersInPool.size());
    for (size_t i = 0; i < before.LettersInPool.size(); ++i)
        ExpectSameLetter(*after.LettersInPool[i], *before.LettersInPool[i]);
    ASSERT_EQ(after.LettersInWordContainer.size(), 1u);
    ExpectSameLetter(*after.LettersInWordContainer[0], *before.LettersInWordContainer[0]);
    // Equal, but no longer one record.
    EXPECT_NE(after.LettersInWordContainer[0], after.LettersInPool[0]);
    // JSON has no way to say that two entries are one object, so each list gets its own letter.
    // Moving the pool's letter to -1 leaves the container's at 2, and code that works on a loaded
    // board has to update both.
    after.LettersInPool[0]->CellIndexWordContainer = -1;
    EXPECT_EQ(after.LettersInWordContainer[0]->CellIndexWordContainer, 2);
    ASSERT_EQ(after.Points.size(), 2u);
    EXPECT_EQ(after.Points[0]->pointY, -2.25f);
    EXPECT_EQ(after.Points[0]->size, 120.0f);
}

// Reading fills the existing player and language objects instead of swapping in new ones. Code
// that kept a pointer from before the load therefore sees the new values.
TEST(GameDataJsonTest, LoadingKeepsTheRootPlayerAndLanguageObjects) {
    GameData data;
    const auto player = data.CurrentPlayer;
    const auto language = data.CurrentLanguage;
    ASSERT_TRUE(GameDataJson::FromJson(GameDataJson::ToJson(SampleState()), data));
    EXPECT_EQ(data.CurrentPlayer, player);
    EXPECT_EQ(data.CurrentLanguage, language);
    EXPECT_EQ(player->Coins, 123);
    EXPECT_EQ(language->EnglishFullName, u"Russian");
}

// Characters are stored as numbers, so even halves of surrogate pairs, which are not valid text on
// their own, come back unchanged. Strings behave differently, as the test on lone surrogates
// shows.
TEST(GameDataJsonTest, EverySixteenBitUnitSurvivesAsAChar) {
    GameData data;
    std::vector<char16_t> all;
    // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
    data.Alphabet = all;
    auto category = std::make_shared<Category>();
    auto level = std::make_shared<Level>();
    // The order matters to the checks below, which pick out the two surrogate halves and 0xFFFF at
    // indices 1 to 3.
    for (const char16_t c : {u'\0', u'\xD800', u'\xDFFF', u'\xFFFF', u'"', u'\\'})
        level->LettersInPool.push_back(Letter(0, -1, c));
    category->Levels = {level};
    data.AllCategories = {category};

    const GameData loaded = Load(GameDataJson::ToJson(data));
    ASSERT_TRUE(loaded.Alphabet.has_value());
    EXPECT_TRUE(*loaded.Alphabet == all);
    const auto& pool = loaded.AllCategories[0]->Levels[0]->LettersInPool;
    ASSERT_EQ(pool.size(), 6u);
    EXPECT_EQ(pool[1]->Character, u'\xD800');
    EXPECT_EQ(pool[2]->Character, u'\xDFFF');
    EXPECT_EQ(pool[3]->Character, u'\xFFFF');
}

// Texts go through CurrentLanguage.EnglishFullName and a level word, both read back.
std::u16string RoundTripText(const std::u16string& text) {
    // Puts the same text into a field of the root's language object and a field of a list element,
    // which must agree after loading, and returns the first for the caller to compare.
    GameData data;
    data.CurrentLanguage->EnglishFullName = text;
    auto category = std::make_shared<Category>();
    category->NamePictureForLevels = text;
    data.AllCategories = {category};
    const GameData loaded = Load(GameDataJson::ToJson(data));
    // Load does not stop the test on failure, so the list may be empty here. With at() that ends
    // in an exception which the test framework reports, where plain indexing would be undefined.
    EXPECT_EQ(loaded.AllCategories.at(0)->NamePictureForLevels, loaded.CurrentLanguage->EnglishFullName);
    return loaded.CurrentLanguage->EnglishFullName;
}

TEST(GameDataJsonTest, ValidUnicodeTextsSurviveUnchanged) {
    // The text with an embedded NUL passes its length of 10, three letters, the NUL and six more,
    // because a plain literal would end at the NUL. The last text takes 10000 bytes in UTF-8, so
    // the bound on a single field has to stay above that.
    const std::vector<std::u16string> texts = {
        u"", u"Cat", u"Кот", u"Straße", u"Niño", u"Ёжик", u"😀", u"a😀b🐈‍⬛", u"𝄞 music",
        u"日本語", u"\"quoted\" \\slash/ \t\n\r\b\f", std::u16string(u"nul\0inside", 10),
        u"\x01\x1F\x7F", u"\u2028\u2029", u"\uFFFD\uFEFF\uFFFF", std::u16string(5000, u'ж')};
    for (const auto& text : texts) EXPECT_TRUE(RoundTripText(text) == text) << texts.size();
}

// Strings are written as UTF-8, which has no form for half a surrogate pair. Each unpaired half
// becomes one U+FFFD, so this is a lossy case by design and the text stays readable.
TEST(GameDataJsonTest, LoneSurrogatesAreWrittenAsReplacementCharacters) {
    struct Case {
        std::u16string in, out;
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow, and
    // the letter b would become part of the number. In the fifth case the first lead is followed
    // by another lead and is replaced, while the second joins 0xDE00 to form the emoji.
    const std::vector<Case> cases = {
        {u"a\xD800" u"b", u"a\uFFFD" u"b"},
        {u"end\xD83D", u"end\uFFFD"},
        {u"\xDC00start", u"\uFFFDstart"},
        {u"\xDE00\xD83D", u"\uFFFD\uFFFD"},       // trail before lead is no pair
        {u"\xD83D\xD83D\xDE00", u"\uFFFD😀"},     // the second lead pairs
        {u"ok😀\xDFFF", u"ok😀\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_TRUE(RoundTripText(c.in) == c.out);
}

TEST(GameDataJsonTest, FloatsSurviveBitForBit) {
    // The picks sit at the edges of the format: both zeros, the largest and smallest normal
    // values, subnormals, and neighbours one bit apart. 16777217 has no float of its own and is
    // already 16777216 before it is written.
    const std::vector<float> values = {
        0.0f, -0.0f, 0.1f, -0.1f, 1.0f / 3.0f, 1.5f, 123456.789f, -2.5e-7f, 16777216.0f, 16777217.0f,
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        std::bit_cast<float>(0x007FFFFFu), std::bit_cast<float>(0x00400001u), std::bit_cast<float>(0x3F800001u),
        std::bit_cast<float>(0x7F7FFFFEu), 3.4028234e38f, 1e-38f, 540.0f, -960.5f};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<float> all = values;
    for (int i = 0; i < 2000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Bit patterns with all exponent bits set are infinities or NaN, which JSON cannot hold.
        // They have a test of their own.
        if (std::isfinite(f)) all.push_back(f);
    }

    GameData data;
    auto category = std::make_shared<Category>();
    auto level = std::make_shared<Level>();
    // Each point takes four values and up to three at the end are left out. The hand-picked values
    // stand at the front, so the ones dropped are random.
    for (size_t i = 0; i + 3 < all.size(); i += 4)
        level->Points.push_back(std::make_shared<Point>(all[i], all[i + 1], all[i + 2], all[i + 3]));
    category->Levels = {level};
    category->CurrentProgressDownload = -0.0f;
    data.AllCategories = {category};

    const GameData loaded = Load(GameDataJson::ToJson(data));
    const auto& points = loaded.AllCategories[0]->Levels[0]->Points;
    ASSERT_EQ(points.size(), level->Points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& a = *level->Points[i];
        const Point& b = *points[i];
        // The bits are compared because -0.0f == 0.0f is true, and a lost sign would go unnoticed
        // with plain equality.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.pointX), std::bit_cast<std::uint32_t>(b.pointX)) << a.pointX;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.pointY), std::bit_cast<std::uint32_t>(b.pointY)) << a.pointY;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.pointZ), std::bit_cast<std::uint32_t>(b.pointZ)) << a.pointZ;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.size), std::bit_cast<std::uint32_t>(b.size)) << a.size;
    }
    EXPECT_TRUE(std::signbit(loaded.AllCategories[0]->CurrentProgressDownload));
}

// JSON has no notation for NaN or infinity. They are written as null, which the reader treats as
// absent, so the new record keeps its default of 0 while the finite neighbours 2 and 4 are stored
// as usual.
TEST(GameDataJsonTest, NonFiniteFloatsAreWrittenAsNullAndReadAsDefaults) {
    GameData data;
    auto category = std::make_shared<Category>();
    category->CurrentProgressDownload = std::numeric_limits<float>::quiet_NaN();
    auto level = std::make_shared<Level>();
    level->Points = {std::make_shared<Point>(std::numeric_limits<float>::infinity(), 2.0f,
                                             -std::numeric_limits<float>::infinity(), 4.0f)};
    category->Levels = {level};
    data.AllCategories = {category};
    const std::string text = GameDataJson::ToJson(data);
    EXPECT_NE(text.find(R"("CurrentProgressDownload":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("pointX":null,"pointY":2.0,"pointZ":null)"), std::string::npos);

    const GameData loaded = Load(text);
    EXPECT_EQ(loaded.AllCategories[0]->CurrentProgressDownload, 0.0f);
    const Point& point = *loaded.AllCategories[0]->Levels[0]->Points[0];
    EXPECT_EQ(point.pointX, 0.0f);
    EXPECT_EQ(point.pointY, 2.0f);
    EXPECT_EQ(point.pointZ, 0.0f);
}

// The writer puts a default record in place of a null pointer, so the number of list entries is
// kept and a loaded list holds no null to trip over.
TEST(GameDataJsonTest, MissingRecordsAndEmptySlotsAreWrittenAsFreshOnes) {
    GameData data;
    data.CurrentPlayer = nullptr;
    data.AllCategories = {nullptr};
    const GameData loaded = Load(GameDataJson::ToJson(data));
    ASSERT_NE(loaded.CurrentPlayer, nullptr);
    ASSERT_EQ(loaded.AllCategories.size(), 1u);
    ASSERT_NE(loaded.AllCategories[0], nullptr);
    EXPECT_TRUE(loaded.AllCategories[0]->Levels.empty());
}

// Three reads go into the same data one after another, so each step starts from what the step
// before left. Records at the root are merged field by field, while lists are replaced.
TEST(GameDataJsonTest, PartialTextsReplaceOnlyWhatTheyHold) {
    GameData data = SampleState();
    const auto categories = data.AllCategories;
    const auto player = data.CurrentPlayer;
    // An unknown key is skipped together with everything nested in it.
    ASSERT_TRUE(GameDataJson::FromJson(R"({"CurrentPlayer":{"Coins":5},"Unknown":[1,{"x":"y"}]})", data));
    EXPECT_EQ(data.CurrentPlayer, player);
    EXPECT_EQ(player->Coins, 5);
    EXPECT_TRUE(player->Debug_Mode);  // absent: kept
    EXPECT_EQ(player->showInterstitial, 4);
    EXPECT_EQ(data.AllCategories, categories);
    EXPECT_EQ(data.Languages.size(), 2u);
    EXPECT_EQ(data.Alphabet->size(), 4u);

    // Null means absent; a list is replaced whole, its elements built from defaults.
    ASSERT_TRUE(GameDataJson::FromJson(
        R"({"Alphabet":null,"CurrentPlayer":{"Coins":null},"AllCategories":[{"Id":9,"Levels":[{},null]}]})", data));
    EXPECT_EQ(data.Alphabet->size(), 4u);
    // Still the 5 from the read before: a null leaves a field alone and does not reset it to 0.
    EXPECT_EQ(player->Coins, 5);
    ASSERT_EQ(data.AllCategories.size(), 1u);
    const Category& category = *data.AllCategories[0];
    EXPECT_EQ(category.Id, 9);
    EXPECT_EQ(category.Price, 0);
    EXPECT_TRUE(category.TranslatableFields.empty());
    // A null inside a list is not skipped. It takes its place as a fresh level, so the count stays
    // 2.
    ASSERT_EQ(category.Levels.size(), 2u);
    ASSERT_NE(category.Levels[1], nullptr);
    EXPECT_FALSE(category.Levels[1]->IsCompleted);

    // Keys in any order, and an integer where a float is expected.
    ASSERT_TRUE(GameDataJson::FromJson(
        R"({"AllCategories":[{"Levels":[{"Points":[{"size":3,"pointX":1}]}],"CurrentProgressDownload":1}],"Alphabet":[]})",
        data));
    EXPECT_EQ(data.AllCategories[0]->Levels[0]->Points[0]->size, 3.0f);
    EXPECT_EQ(data.AllCategories[0]->Levels[0]->Points[0]->pointX, 1.0f);
    EXPECT_EQ(data.AllCategories[0]->CurrentProgressDownload, 1.0f);
    // An empty list is a value and replaces the four letters, unlike the null above, which kept
    // them.
    EXPECT_TRUE(data.Alphabet.has_value());
    EXPECT_TRUE(data.Alphabet->empty());

    // Numbers just past FLT_MAX that still round to it, and ones too small for a float, are read as such.
    ASSERT_TRUE(GameDataJson::FromJson(
        R"({"AllCategories":[{"Levels":[{"Points":[{"pointX":3.4028235e38,"pointY":-3.40282356e38,"pointZ":1e-60}]}]}]})",
        data));
    // FLT_MAX is about 3.40282347e38, and values up to roughly 3.40282357e38 are nearer to it than
    // to the next step. So 3.4028235e38 and -3.40282356e38 are accepted, while -3.4028236e38 is
    // among the refused texts below.
    const Point& point = *data.AllCategories[0]->Levels[0]->Points[0];
    EXPECT_EQ(point.pointX, std::numeric_limits<float>::max());
    EXPECT_EQ(point.pointY, -std::numeric_limits<float>::max());
    EXPECT_EQ(point.pointZ, 0.0f);

    // The default is -1 and not 0, so a letter read without this key counts as standing in no cell
    // instead of in the first one.
    const DisplayingLetter fresh;
    EXPECT_EQ(fresh.CellIndexWordContainer, -1);
}

// What a failed read must leave exactly as it was: the text it writes and the objects it holds.
struct Snapshot {
    // The text catches edits made inside an object, and the pointers catch an object replaced by
    // an equal one. Holding the pointers also keeps the old objects alive, so a new object cannot
    // turn up at an old address and pass for it.
    explicit Snapshot(const GameData& data)
        : text(GameDataJson::ToJson(data)),
          categories(data.AllCategories),
          languages(data.Languages),
          player(data.CurrentPlayer),
          language(data.CurrentLanguage) {}
    // The pointer comparisons test identity, not content. The input is used for the failure
    // message alone.
    void ExpectUnchanged(const GameData& data, const std::string& input) const {
        EXPECT_EQ(GameDataJson::ToJson(data), text) << input;
        EXPECT_EQ(data.AllCategories, categories);
        EXPECT_EQ(data.Languages, languages);
        EXPECT_EQ(data.CurrentPlayer, player);
        EXPECT_EQ(data.CurrentLanguage, language);
    }
    std::string text;
    std::vector<std::shared_ptr<Category>> categories;
    std::vector<std::shared_ptr<Language>> languages;
    std::shared_ptr<Player> player;
    std::shared_ptr<Language> language;
};

using UnreadableTextTest = QuietLog;

// Most inputs begin with valid coins of 5 or 77 while the sample holds 123. A reader that applied
// fields as it went would leave that number behind and fail the snapshot.
TEST_F(UnreadableTextTest, ChangeNothingAndReportFalse) {
    const std::string valid = GameDataJson::ToJson(SampleState());
    // Stops right after the Character key, deep inside four levels of records, so each use
    // supplies the value and the closing brackets.
    const std::string prefix = R"({"CurrentPlayer":{"Coins":77},"AllCategories":[{"Levels":[{"LettersInPool":[{"Character":)";
    // Covers wrong root types, cut or trailing text, a NUL inside the first key, wrong field
    // types, numbers out of range, invalid UTF-8 and extreme nesting. Integers are strict: 5.5,
    // 1e3 and 65.0 are refused, as is 2147483648, one past the largest int. A character may not
    // exceed 65535. The broken UTF-8 includes an encoded surrogate, a code point above U+10FFFF
    // and a sequence that is cut short.
    const std::vector<std::string> inputs = {
        "", " ", "null", "[]", "42", "\"GameData\"", "{", "}", "{\"Alphabet\":[1,2]", "not json at all",
        valid.substr(0, valid.size() / 2), valid.substr(0, valid.size() - 1), valid + "x", valid + "{}",
        std::string(valid).insert(10, 1, '\0'),
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"Levels":[{"IsCompleted":1}]}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":{}})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[1]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[[]]})",
        R"({"CurrentPlayer":{"Coins":5},"CurrentLanguage":[]})",
        R"({"CurrentPlayer":{"Coins":5},"CurrentLanguage":{"SystemAnalog":"Russian"}})",
        R"({"CurrentPlayer":{"Coins":"5"}})",
        R"({"CurrentPlayer":{"Coins":5.5}})",
        R"({"CurrentPlayer":{"Coins":2147483648}})",
        R"({"CurrentPlayer":{"Coins":-2147483649}})",
        R"({"CurrentPlayer":{"Coins":1e3}})",
        R"({"CurrentPlayer":{"Coins":99999999999999999999999}})",
        R"({"CurrentPlayer":{"Coins":1e999}})",
        R"({"CurrentPlayer":{"Coins":5,"Debug_Mode":0}})",
        R"({"CurrentPlayer":{"Coins":5},"Alphabet":[65536]})",
        R"({"CurrentPlayer":{"Coins":5},"Alphabet":[-1]})",
        R"({"CurrentPlayer":{"Coins":5},"Alphabet":["a"]})",
        R"({"CurrentPlayer":{"Coins":5},"Alphabet":[null]})",
        R"({"CurrentPlayer":{"Coins":5},"Alphabet":{}})",
        R"({"CurrentPlayer":{"Coins":5},"Languages":[{"FullIconName":7}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"CurrentProgressDownload":1e39}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"CurrentProgressDownload":-3.4028236e38}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"CurrentProgressDownload":1.7e308}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"CurrentProgressDownload":true}]})",
        R"({"CurrentPlayer":{"Coins":5},"AllCategories":[{"TypeOfPrice":3000000000}]})",
        prefix + R"("a"}]}]}]})",
        prefix + R"(65.0}]}]}]})",
        prefix + R"(65}],"Points":[{"size":"big"}]}]}]})",
        R"({"CurrentPlayer":{"Coins":5},"Languages":[{"EnglishFullName":"\ud800"}]})",
        "{\"CurrentPlayer\":{\"Coins\":5},\"Languages\":[{\"EnglishFullName\":\"\xC3\x28\"}]}",
        "{\"CurrentPlayer\":{\"Coins\":5},\"Languages\":[{\"EnglishFullName\":\"\xED\xA0\x80\"}]}",
        "{\"CurrentPlayer\":{\"Coins\":5},\"Languages\":[{\"EnglishFullName\":\"\xF4\x90\x80\x80\"}]}",
        "{\"CurrentPlayer\":{\"Coins\":5},\"Languages\":[{\"EnglishFullName\":\"cut\xD0\"}]}",
        "{\"CurrentPlayer\":{\"Coins\":5},\"Languages\":[{\"EnglishFullName\":\"tab\there\"}]}",
        R"({"CurrentPlayer":{"Coins":5},"Deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
        std::string(200000, '{'),
        R"({"CurrentPlayer":{"Coins":5},})",
        R"({'CurrentPlayer':{'Coins':5}})",
        R"({"CurrentPlayer":{"Coins":NaN}})",
    };
    // Each input gets its own sample state, so one that did slip through cannot spoil the checks
    // for the next.
    for (const std::string& input : inputs) {
        GameData data = SampleState();
        const Snapshot before(data);
        EXPECT_FALSE(GameDataJson::FromJson(input, data)) << input.substr(0, 120);
        before.ExpectUnchanged(data, input.substr(0, 120));
    }
    EXPECT_FALSE(engine::Log::ErrorLines().empty());
}

// The path is built from key names and zero-based indices, so the second text, with an empty
// record ahead of each bad one, is reported at index 1. Each failed read gives one log line, and
// the same data can be reused because failures leave it alone.
TEST_F(UnreadableTextTest, FailureNamesTheFieldInTheLog) {
    GameData data;
    EXPECT_FALSE(GameDataJson::FromJson(R"({"CurrentPlayer":{"Coins":"lots"}})", data));
    EXPECT_FALSE(GameDataJson::FromJson(
        R"({"AllCategories":[{},{"Levels":[{"LettersInPool":[{},{"Character":-5}]}]}]})", data));
    EXPECT_FALSE(GameDataJson::FromJson(R"({"Alphabet":[1,2,"c"]})", data));
    const auto errors = engine::Log::ErrorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"CurrentPlayer.Coins\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"AllCategories[1].Levels[0].LettersInPool[1].Character\""), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("\"Alphabet[2]\""), std::string::npos) << errors[2];

    // A caller that asks for the reason gets it instead of a log line.
    engine::Log::Clear();
    // Starts with leftover text to show that a successful read empties the reason, so a caller can
    // reuse one string. Broken syntax is reported as such, while a wrong type names its field.
    std::string reason = "stale";
    EXPECT_FALSE(GameDataJson::FromJson(R"({"Languages":[{"SystemAnalog":1.5}]})", data, &reason));
    EXPECT_NE(reason.find("\"Languages[0].SystemAnalog\""), std::string::npos) << reason;
    EXPECT_FALSE(GameDataJson::FromJson("{\"Languages\":", data, &reason));
    EXPECT_NE(reason.find("not readable JSON"), std::string::npos) << reason;
    EXPECT_TRUE(GameDataJson::FromJson("{}", data, &reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// Damages a valid text at random and demands one of two outcomes: a refusal that changes nothing,
// or a state that can be written again. The seed is fixed, so a failing round comes back on the
// next run.
TEST_F(UnreadableTextTest, RandomDamageNeverCrashesAndIsAllOrNothing) {
    const std::string valid = GameDataJson::ToJson(SampleState());
    std::mt19937 random(20240611);
    int rejected = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        // A cut at position 0 leaves an empty text, and the modulo by its size would then divide
        // by zero, so the edits stop there.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 5) {
                case 0: text.resize(at); break;
                case 1: text[at] = static_cast<char>(random()); break;
                case 2: text[at] = static_cast<char>(text[at] ^ (1u << (random() % 8))); break;
                // The literal holds 13 characters before its terminating NUL, mostly JSON
                // punctuation, which breaks the structure far more often than a random byte would.
                case 3: text.insert(at, 1, "\"{}[],:0-e.\\n"[random() % 13]); break;
                // Asking for more than is left is fine, because erase stops at the end of the
                // string.
                default: text.erase(at, 1 + random() % 16); break;
            }
        }
        GameData data = SampleState();
        const Snapshot before(data);
        if (!GameDataJson::FromJson(text, data)) {
            ++rejected;
            before.ExpectUnchanged(data, text);
        } else {
            // Some damage leaves valid JSON, such as a changed digit, so acceptance is no error
            // and the result need not match the sample.
            EXPECT_FALSE(GameDataJson::ToJson(data).empty());
        }
        // Stops at the first failing round so that the output is not flooded by later ones.
        if (HasFailure()) break;
    }
    // Guards the test itself: if hardly any text were refused, the comparison with the snapshot
    // would barely have run.
    EXPECT_GT(rejected, 1000);
}

}  // namespace

namespace {

// Joins copies with commas and none at the end, so three times {} gives {},{},{} and the result
// fits between brackets. The reserved size allows one comma per item, one more than is used.
std::string Repeated(const std::string& item, std::size_t count) {
    std::string out;
    out.reserve(item.size() * count + count);
    for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out;
}

// A hostile or damaged text is refused before it can take memory out of proportion to the game's.
TEST_F(UnreadableTextTest, TextsOverABoundAreUnreadable) {
    // One byte over the field bound, one entry over the list bound, and a list of exactly the
    // allowed length, all taken from the constants so that the test follows when a bound changes.
    const std::string word(GameDataJson::kMaxFieldBytes + 1, 'w');
    const std::string points = "[" + Repeated("{}", GameDataJson::kMaxListCount + 1) + "]";
    const std::string levels = "[" + Repeated("{}", GameDataJson::kMaxListCount) + "]";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    // In the first text the filler alone is as long as the bound, and the keys around it push it
    // over. In the last, each of the six lists is within the list bound, so the total across all
    // of them is what gets refused.
    const std::vector<Case> cases = {
        {"a text over the size bound",
         "{\"Languages\":[{\"EnglishFullName\":\"" + std::string(GameDataJson::kMaxTextBytes, ' ') + "\"}]}",
         "over the bound"},
        {"a word over the field bound",
         "{\"AllCategories\":[{\"Levels\":[{\"TranslatableFields\":[{\"Word\":\"" + word + "\"}]}]}]}",
         "a text of more bytes than"},
        {"a list over the count bound", "{\"AllCategories\":[{\"Levels\":[{\"Points\":" + points + "}]}]}",
         "a list of more entries than"},
        {"too many records in all",
         "{\"AllCategories\":[" + Repeated("{\"Levels\":" + levels + "}", 6) + "]}", "more records in all than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data = SampleState();
        const Snapshot before(data);
        std::string error;
        EXPECT_FALSE(GameDataJson::FromJson(c.text, data, &error));
        // Checking the reason shows that the intended bound refused the text and not some other
        // rule.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        before.ExpectUnchanged(data, c.name);
    }
    // At the bound itself a list still reads.
    GameData data;
    // The same list that was repeated six times above reads when it appears once, so the bound
    // refuses more than kMaxListCount entries and not that number itself.
    ASSERT_TRUE(GameDataJson::FromJson("{\"AllCategories\":[{\"Levels\":" + levels + "}]}", data));
    EXPECT_EQ(data.AllCategories[0]->Levels.size(), GameDataJson::kMaxListCount);
}

} // namespace
