#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "game/data/GameDataJson.h"
#include "game/data/SavedStateReader.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A state with every kind of field away from its default, texts that need escapes and UTF-8 of one to four
// bytes, and floats that are not whole.
GameData Sample() {
    GameData data;
    data.Alphabet = std::vector<char16_t>{u'К', u'a', 0, 0xFFFF};
    auto language = std::make_shared<Language>();
    language->FullIconName = u"ru";
    language->EnglishFullName = u"Tab\there, \"quoted\" \\ é € 😀";
    language->SystemAnalog = LanguageId::Russian;
    data.Languages = {language};
    *data.CurrentLanguage = *language;
    data.CurrentPlayer->Coins = -2147483647 - 1;
    data.CurrentPlayer->isTutorialModeDone = true;
    data.CurrentPlayer->showInterstitial = 2147483647;
    auto category = std::make_shared<Category>();
    category->CurrentProgressDownload = 0.37f;
    category->Price = 250;
    category->TypeOfPrice = ConstantsManager::TypeOfPrice::WATCH_AD;
    auto name = std::make_shared<CategoryTranslatableField>();
    name->Name = u"Животные";
    name->SystemAnalog = LanguageId::Russian;
    category->TranslatableFields = {name};
    category->NamePictureForLevels = u"Animals";
    for (int l = 0; l < 2; ++l) {
        auto level = std::make_shared<Level>();
        auto word = std::make_shared<LevelTranslatableField>();
        word->LevelId = l;
        word->Word = l == 0 ? u"Кот" : u"Straße\u0001";
        word->SystemAnalog = LanguageId::Russian;
        level->TranslatableFields = {word};
        level->IsCompleted = l == 0;
        level->Points = {std::make_shared<Point>(100.5f, -37.25f, 0.0f, 180.0f)};
        level->LettersInPool = {std::make_shared<DisplayingLetter>(3, -1, u'т')};
        level->LettersInWordContainer = {std::make_shared<DisplayingLetter>(0, 0, u'К')};
        category->Levels.push_back(level);
    }
    data.AllCategories = {category};
    return data;
}

struct Outcome {
    bool read = false;
    std::string error;
    std::string state;
    bool sameRootObjects = false;
};

// What a read into a fresh sample leaves: the result, the reason, and the state as it would be saved.
template <class ReadFunction>
Outcome ReadInto(const std::string& text, ReadFunction read) {
    GameData data = Sample();
    const auto player = data.CurrentPlayer;
    const auto language = data.CurrentLanguage;
    Outcome outcome;
    outcome.read = read(text, data, &outcome.error);
    outcome.state = GameDataJson::ToJson(data);
    outcome.sameRootObjects = data.CurrentPlayer == player && data.CurrentLanguage == language;
    return outcome;
}

bool ReadsPlain(const std::string& text) {
    GameData staged = Sample();
    return SavedStateReader::Read(text, staged);
}

// FromJson, with the plain-form reader first, must do exactly what the general reader alone does.
void ExpectSameAsGeneral(const std::string& text) {
    const Outcome fast = ReadInto(text, GameDataJson::FromJson);
    const Outcome general = ReadInto(text, GameDataJson::FromJsonGeneral);
    EXPECT_EQ(fast.read, general.read) << text.substr(0, 300);
    EXPECT_EQ(fast.error, general.error) << text.substr(0, 300);
    EXPECT_EQ(fast.state, general.state) << text.substr(0, 300);
    EXPECT_TRUE(fast.sameRootObjects);
}

std::string PlayerText(const std::string& fields) { return R"({"CurrentPlayer":{)" + fields + "}}"; }
std::string LanguageName(const std::string& json) { return R"({"Languages":[{"EnglishFullName":)" + json + "}]}"; }
std::string PointText(const std::string& fields) {
    return R"({"AllCategories":[{"Levels":[{"Points":[{)" + fields + "}]}]}]}";
}

// count letters of two bytes each.
std::string Cyrillic(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "Ж";
    return text;
}

// Whitespace of every kind around every structural character outside strings.
std::string Spaced(const std::string& text) {
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (inString) {
            if (c == '\\') out += text[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':') out += " \n\t\r ";
    }
    return "\r\n " + out;
}

class SavedStateReaderTest : public ::testing::Test {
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

TEST_F(SavedStateReaderTest, ReadsWhatTheGameWritesAndAnyPlainTextAsTheGeneralReaderDoes) {
    const std::string saved = GameDataJson::ToJson(Sample());
    const std::string longest(GameDataJson::kMaxFieldBytes, 'w');
    std::string manyLetters = R"({"Alphabet":[)";
    for (std::size_t i = 0; i < GameDataJson::kMaxListCount; ++i) manyLetters += i ? ",65535" : "0";
    manyLetters += "]}";
    const std::vector<std::string> texts = {
        saved,
        Spaced(saved),
        "{}",
        R"({"Alphabet":null,"Languages":null,"CurrentLanguage":null,"CurrentPlayer":null,"AllCategories":null})",
        R"({"AllCategories":[null,{},{"Levels":[null,{"Points":[null]}]}],"Alphabet":[]})",
        // Keys in any order, each field of a record once.
        R"({"AllCategories":[{"Levels":[{"LettersInPool":[{"IsLocked":true,"Character":1050,"CellIndexPool":4}],)"
        R"("IsCompleted":true}],"Id":3}],"CurrentPlayer":{"showInterstitial":1,"Coins":9},"Alphabet":[97]})",
        // Escapes of every kind, a pair for one character, hex in both cases, a NUL.
        LanguageName(R"("\"\\\/\b\f\n\r\t")"),
        LanguageName(R"("\u0041\u00e9\u044F\uFFFF\u0000\u001f end")"),
        LanguageName(R"("\ud83d\ude00 \uD834\uDD1E")"),
        // UTF-8 of every length, a noncharacter, and the highest code point.
        LanguageName("\"Кот € \xF0\x9F\x90\x88 \xEF\xBF\xBF \xF4\x8F\xBF\xBF\""),
        LanguageName("\"" + longest + "\""),
        LanguageName("\"" + Cyrillic(GameDataJson::kMaxFieldBytes / 2) + "\""),
        // Integers at the ends of their ranges.
        PlayerText(R"("Coins":2147483647,"showInterstitial":-2147483648)"),
        PlayerText(R"("Coins":0,"showInterstitial":-0)"),
        R"({"Alphabet":[0,65535,1050],"Languages":[{"SystemAnalog":-2147483648}]})",
        // Floats in every form a JSON number takes, near the ends of a float's range and past its precision.
        PointText(R"("pointX":3.4028235e38,"pointY":-3.40282356e38,"pointZ":1e-60,"size":1.4e-45)"),
        PointText(R"("pointX":0.1,"pointY":-0.0,"pointZ":1E+2,"size":2e-1)"),
        PointText(R"("pointX":12345678901234567890,"pointY":-7,"pointZ":0.37000000476837158,"size":100.50e0)"),
        manyLetters,
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(ReadsPlain(text)) << text.substr(0, 300);
        ExpectSameAsGeneral(text);
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// The data sets the game starts from, the shipped one written by the content tools and the tests' own set
// laid out by hand, are read straight too.
TEST_F(SavedStateReaderTest, ReadsTheDataSetsInThePlainForm) {
    for (const std::filesystem::path& path :
         {std::filesystem::path(LUMIVEX_GENERATED_RESOURCE_DIR) / "Data/GameData.json",
          std::filesystem::path(LUMIVEX_SOURCE_DIR) / "tests/fixtures/resources/Data/GameData.json"}) {
        const auto text = engine::FileIo::ReadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        EXPECT_TRUE(ReadsPlain(*text)) << path;
        ExpectSameAsGeneral(*text);
    }
}

TEST_F(SavedStateReaderTest, DecodesEscapesAndUtf8IntoTheSameUnits) {
    GameData data;
    ASSERT_TRUE(GameDataJson::FromJson(LanguageName(R"("a\u00e9\ud83d\ude00\"\n\u0000z")"), data));
    EXPECT_TRUE(data.Languages.at(0)->EnglishFullName == std::u16string(u"aé😀\"\n\0z", 8));
    ASSERT_TRUE(GameDataJson::FromJson(LanguageName("\"\xD0\x9A\xE2\x82\xAC\xF0\x9F\x98\x80\""), data));
    EXPECT_TRUE(data.Languages.at(0)->EnglishFullName == u"К€😀");
    ASSERT_TRUE(GameDataJson::FromJson(PointText(R"("pointX":-0.0,"size":3)"), data));
    EXPECT_TRUE(std::signbit(data.AllCategories.at(0)->Levels.at(0)->Points.at(0)->pointX));
    EXPECT_EQ(data.AllCategories.at(0)->Levels.at(0)->Points.at(0)->size, 3.0f);
}

// Texts are copied eight bytes at a time: a character that ends the run is found at any place in a text of
// any length, and bytes that may not stand in a text stop it wherever they are.
TEST_F(SavedStateReaderTest, SpecialCharactersAnywhereInATextReadAlike) {
    const std::string special[] = {"\\\"", "\\\\", "\\u0041", "\\ud83d\\ude00", "é", "€", "😀", "ЖЖЖ", "~", " "};
    const std::string forbidden[] = {"\x01", "\x1F", "\x7F\x80", "\xC3", "\xFF"};
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + i % 26);
        for (std::size_t at = 0; at <= length; ++at) {
            for (const std::string& piece : special) {
                const std::string text = LanguageName("\"" + std::string(plain).insert(at, piece) + "\"");
                EXPECT_TRUE(ReadsPlain(text)) << text;
                ExpectSameAsGeneral(text);
            }
            for (const std::string& piece : forbidden) {
                const std::string text = LanguageName("\"" + std::string(plain).insert(at, piece) + "\"");
                EXPECT_FALSE(ReadsPlain(text)) << text;
                ExpectSameAsGeneral(text);
            }
            if (HasFailure()) return;
        }
    }
}

// Anything outside the plain form is the general reader's: it reads what it reads (unknown keys, a key given
// twice, an escaped key, a text whose escapes make it short enough) and refuses the rest with its reason.
TEST_F(SavedStateReaderTest, LeavesEverythingElseToTheGeneralReader) {
    std::string escapedUnderTheBound;
    for (std::size_t i = 0; i < GameDataJson::kMaxFieldBytes / 5; ++i) escapedUnderTheBound += "\\u0041";
    const std::vector<std::string> texts = {
        // Read by the general reader.
        R"({"CurrentPlayer":{"Coins":5},"Unknown":[1,{"x":"y"}]})",
        PlayerText(R"("Coins":1,"Coins":2)"),
        PlayerText(R"("Coins":1,"Debug_Mode":true,"Coins":2)"),
        PlayerText(R"("Co\u0069ns":7)"),
        R"({"Deep":)" + std::string(400, '[') + std::string(400, ']') + "}",
        LanguageName("\"" + escapedUnderTheBound + "\""),
        R"({"Alphabet":[-0]})",
        // Refused by it.
        PlayerText(R"("Coins":"x","Coins":2)"),
        "", " ", "null", "[]", "{", "{\"Alphabet\":[1,2]", R"({"CurrentPlayer":{"Coins":5},})",
        R"({"Deep":)" + std::string(600, '[') + std::string(600, ']') + "}",
        LanguageName(R"("\ud800")"), LanguageName(R"("\udc00")"), LanguageName(R"("\ud83d\u0041")"),
        LanguageName(R"("\ud83d")"), LanguageName(R"("\ud83d\")"), LanguageName(R"("\x")"), LanguageName(R"("\u12")"),
        LanguageName(R"("\u12g4")"), LanguageName("\"tab\there\""), LanguageName("\"\x1F\""), LanguageName("\"\xC0\x80\""),
        LanguageName("\"\xE0\x80\x80\""), LanguageName("\"\xED\xA0\x80\""), LanguageName("\"\xF4\x90\x80\x80\""),
        LanguageName("\"\xF8\x88\x80\x80\x80\""), LanguageName("\"cut\xD0\""), LanguageName("\"\x80\""),
        LanguageName("\"" + std::string(GameDataJson::kMaxFieldBytes + 1, 'w') + "\""),
        LanguageName("\"" + Cyrillic(GameDataJson::kMaxFieldBytes / 2 + 1) + "\""),
        LanguageName("\"unterminated"), LanguageName("\"a\0b\""s),
        PlayerText(R"("Coins":2147483648)"), PlayerText(R"("Coins":-2147483649)"), PlayerText(R"("Coins":01)"),
        PlayerText(R"("Coins":1.0)"), PlayerText(R"("Coins":1e3)"), PlayerText(R"("Coins":-)"),
        PlayerText(R"("Coins":99999999999999999999)"), PlayerText(R"("Coins":true)"), PlayerText(R"("Debug_Mode":1)"),
        PlayerText(R"("Debug_Mode":tru)"), PlayerText(R"("Debug_Mode":nul)"), PlayerText(R"("Coins":NaN)"),
        R"({"Alphabet":[65536]})", R"({"Alphabet":[-1]})", R"({"Alphabet":[null]})", R"({"Alphabet":[1,]})",
        PointText(R"("size":1e39)"), PointText(R"("size":-3.4028236e38)"), PointText(R"("size":1e400)"),
        PointText(R"("size":1.5.5)"), PointText(R"("size":--1)"), PointText(R"("size":.5)"), PointText(R"("size":"1")"),
        R"({"AllCategories":[1]})", R"({"AllCategories":{}})", R"({"CurrentLanguage":[]})",
        R"({"AllCategories":[{"Levels":[{}]}]} x)", "{} {}",
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(ReadsPlain(text)) << text.substr(0, 300);
        ExpectSameAsGeneral(text);
    }
}

TEST_F(SavedStateReaderTest, TextsCutAnywhereAreRefusedWithTheGeneralReadersReason) {
    const std::string saved = GameDataJson::ToJson(Sample());
    for (std::size_t length = 0; length < saved.size(); ++length) {
        const std::string cut = saved.substr(0, length);
        EXPECT_FALSE(ReadsPlain(cut)) << cut;
        ExpectSameAsGeneral(cut);
        if (HasFailure()) break;
    }
}

TEST_F(SavedStateReaderTest, DamagedTextsReadOrFailExactlyAsWithTheGeneralReader) {
    const std::string saved = GameDataJson::ToJson(Sample());
    const std::string pieces[] = {"\"", "{", "}", "[", "]", ",", ":", "0", "-", "e", ".", "\\", "\\u", "\\ud83d",
                                  "\\udc00", "null", "true", " ", "\xD0", "\xF0\x9F", "9999999999", "\"Coins\":"};
    std::mt19937 random(1717);
    int plain = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = saved;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0: text[at] = static_cast<char>(random()); break;
                case 1: text.insert(at, pieces[random() % std::size(pieces)]); break;
                case 2: text.erase(at, 1 + random() % 8); break;
                default: text[at] = static_cast<char>(text[at] ^ (1u << (random() % 8))); break;
            }
        }
        if (ReadsPlain(text)) ++plain;
        ExpectSameAsGeneral(text);
        if (HasFailure()) break;
    }
    // Both kinds of damage come up: some still plain, most not.
    EXPECT_GT(plain, 50);
    EXPECT_LT(plain, 2500);
}

} // namespace

namespace {

std::shared_ptr<const LevelTranslatableField> LevelWord(int id, const char16_t* word, LanguageId language) {
    auto field = std::make_shared<LevelTranslatableField>();
    field->LevelId = id;
    field->Word = word;
    field->SystemAnalog = language;
    return field;
}

// Two levels whose words differ in every field, the first with ids that are not the default.
GameData WordsState() {
    GameData data;
    auto category = std::make_shared<Category>();
    auto name = std::make_shared<CategoryTranslatableField>();
    name->Name = u"Животные";
    category->TranslatableFields = {name};
    for (int l = 0; l < 2; ++l) {
        auto level = std::make_shared<Level>();
        level->TranslatableFields = {LevelWord(l == 0 ? 5 : 0, l == 0 ? u"Кот" : u"Пёс", LanguageId::Russian),
                                     LevelWord(l == 0 ? 5 : 0, l == 0 ? u"Cat" : u"Dog", LanguageId::English)};
        category->Levels.push_back(level);
    }
    data.AllCategories = {category};
    return data;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

// A load keeps the list of words or names the state already has in the same place when the text brings the
// same ones, and builds a new list whenever anything differs; either way the state is the one the text says.
TEST_F(SavedStateReaderTest, KeepsTheWordsItAlreadyHasOnlyWhenTheTextBringsTheSame) {
    const std::string saved = GameDataJson::ToJson(WordsState());
    const std::string dog = R"({"LevelId":0,"Word":"Пёс","SystemAnalog":)";
    const std::string english = std::to_string(static_cast<int>(LanguageId::English));
    struct Case {
        const char* what;
        std::string text;
        bool keepsSecond;
    };
    const Case cases[] = {
        {"the same text", saved, true},
        // The first level's words leave ids of 5 in the records read before; an id left out is 0 again.
        {"a field left out at its default", Replaced(saved, dog, R"({"Word":"Пёс","SystemAnalog":)"), true},
        {"another word", Replaced(saved, "Пёс", "Кит"), false},
        {"another id", Replaced(saved, dog, R"({"LevelId":1,"Word":"Пёс","SystemAnalog":)"), false},
        {"a null for a word", Replaced(saved, dog + std::to_string(static_cast<int>(LanguageId::Russian)) + "}", "null"), false},
        {"one word fewer", Replaced(saved, R"(,{"LevelId":0,"Word":"Dog","SystemAnalog":)" + english + "}", ""), false},
        {"one word more", Replaced(saved, R"("Word":"Dog","SystemAnalog":)" + english + "}", R"("Word":"Dog","SystemAnalog":)" + english + R"(},{"Word":"Hund"})"), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(ReadsPlain(test.text));
        GameData fresh;
        ASSERT_TRUE(GameDataJson::FromJsonGeneral(test.text, fresh));
        for (const bool plain : {true, false}) {
            SCOPED_TRACE(plain ? "plain reader" : "general reader");
            GameData data = WordsState();
            const Category before = *data.AllCategories[0];
            ASSERT_TRUE(plain ? GameDataJson::FromJson(test.text, data) : GameDataJson::FromJsonGeneral(test.text, data));
            EXPECT_EQ(GameDataJson::ToJson(data), GameDataJson::ToJson(fresh));
            const Category& after = *data.AllCategories[0];
            EXPECT_EQ(after.Levels[0]->TranslatableFields.Identity(), before.Levels[0]->TranslatableFields.Identity());
            EXPECT_EQ(after.TranslatableFields.Identity(), before.TranslatableFields.Identity());
            EXPECT_EQ(after.Levels[1]->TranslatableFields.Identity() == before.Levels[1]->TranslatableFields.Identity(),
                      test.keepsSecond);
        }
    }
}
