// The localisation manager: start language, language changes, table loading and lookups.
#include <set>
#include <string>
#include <vector>

#include "LocalizationTestSupport.h"
#include "engine/ui/Sprite.h"

using loc_test::U8;

namespace {

// The rows double as parsing cases: a doubled quote, a repeated key, an empty text, outer spaces,
// and a backslash followed by n that is not a line break. LookupsFollowTheTableCells expects a
// result for them, so change both together.
constexpr std::string_view kEnglish =
    "Key,English\n"
    "play,Play\n"
    "get_category_for_coins_message,Unlock for {0} coins\n"
    "two_lines,First\\nSecond\n"
    "quoted,\"Say \"\"hi\"\", then go\"\n"
    "dup,first\n"
    "dup,second\n"
    "no_text,\n"
    "spaced,  keeps spaces \"and quotes\"\n";
// Exactly two keys, fewer than English. KeysOfTheTableInMemoryAndOfTheFile compares against this
// set, so a new row here needs a new entry there.
constexpr std::string_view kRussian =
    "Key,Russian\n"
    "play,Играть\n"
    "get_category_for_coins_message,Открыть за {0} монет\n";
constexpr std::string_view kSpanish =
    "Key,Spanish\n"
    "play,Jugar\n";

// English, Russian and Spanish tables; no German and no French one.
class ManagerTest : public loc_test::LocalizationFixture {
protected:
    // The base class goes first, as it provides the resource folder written to here. No manager is
    // created yet, so that a test can still change files, device or preferences before the start
    // language is picked.
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteResource("Localization/English.csv", kEnglish);
        WriteResource("Localization/Russian.csv", kRussian);
        WriteResource("Localization/Spanish.csv", kSpanish);
    }
};

struct StartCase {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters and digits.
    const char* name;
    const char* device;
    bool laterStart;
    // An empty string is a different case from nullptr: it is written to the preferences, while
    // nullptr leaves the key unset.
    const char* stored; // nullptr: nothing stored
    const char* language;
    const char* play;
    // True when the manager had to give up on the wanted table and load English instead. Picking
    // English directly, as for a Japanese device, logs nothing.
    bool fallbackLogged;
};

// GoogleTest finds this by argument lookup and prints the case name on failure; without it, it
// would print the struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// ManagerTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class StartLanguageTest : public ManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageTest, PicksLoadsAndStoresTheStartLanguage) {
    const StartCase& c = GetParam();
    // Device, start marker and stored name are set before CreateManager, since the manager reads
    // them once when it picks the start language.
    engine::DeviceInfo::SetSystemLanguageOverride(c.device);
    if (c.laterStart) MarkLaterStart();
    if (c.stored) engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, c.stored);

    LocalizationManager* manager = CreateManager();

    EXPECT_EQ(LocalizationManager::I(), manager);
    EXPECT_EQ(U8(LocalizationManager::Localization()), c.language);
    EXPECT_EQ(StoredLanguage(), c.language);
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), c.play);
    EXPECT_EQ(Logged("LoadDefaultLng English"), c.fallbackLogged);
    // The English table repeats the key "dup", so a start that loads it logs this one line; a
    // start in Russian or Spanish logs no error.
    EXPECT_TRUE(ErrorLines().empty() || ErrorLines() == std::vector<std::string>{"Key dup already exist"});
}

// On a first start, Ukrainian, Belarusian and Russian devices give Russian and devices with an
// unsupported language give English, whatever is stored. On a Spanish device a stored choice wins:
// stored "Russian" gives Russian, nothing stored gives Spanish. On a later start the stored name
// alone counts, and an empty or absent one falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(
        StartCase{"UkrainianDevice", "Ukrainian", false, nullptr, "Russian", "Играть", false},
        StartCase{"BelarusianDeviceIgnoresStored", "Belarusian", false, "English", "Russian", "Играть", false},
        StartCase{"RussianDevice", "Russian", false, nullptr, "Russian", "Играть", false},
        StartCase{"JapaneseDevice", "Japanese", false, "Russian", "English", "Play", false},
        StartCase{"UnknownDevice", "Unknown", false, nullptr, "English", "Play", false},
        StartCase{"SpanishDevice", "Spanish", false, nullptr, "Spanish", "Jugar", false},
        StartCase{"SpanishDeviceWithStoredChoice", "Spanish", false, "Russian", "Russian", "Играть", false},
        // No German table: the manager ends in English.
        StartCase{"GermanDeviceWithoutTable", "German", false, nullptr, "English", "Play", true},
        StartCase{"LaterStartUsesStoredName", "German", true, "Russian", "Russian", "Играть", false},
        StartCase{"LaterStartIgnoresDevice", "Ukrainian", true, "Spanish", "Spanish", "Jugar", false},
        StartCase{"LaterStartEmptyStoredName", "Russian", true, "", "English", "Play", true},
        StartCase{"LaterStartNothingStored", "Russian", true, nullptr, "English", "Play", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, BeforeTheManagerExistsTheLanguageIsEnglishWithoutATable) {
    EXPECT_EQ(LocalizationManager::I(), nullptr);
    EXPECT_EQ(LocalizationManager::I(), nullptr); // asking never creates one
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_EQ(U8(LocalizationManager::Localization()), "English");
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "[ERROR KEY play]");
    // The single line comes from the GetTextByKey call above; asking for the manager or the
    // language name logs no error.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_TRUE(ErrorLines()[0].starts_with("Error with key \"play\":")) << ErrorLines()[0];
    EXPECT_TRUE(LocalizationManager::GetLocalizations().empty());
}

// Destroying the object takes effect with the next tick, hence the Tick before asking again. The
// lookups are static and keep their table, so texts stay readable without a manager.
TEST_F(ManagerTest, IReadsNullOnceTheManagerObjectIsDestroyedButTheTextsStay) {
    LocalizationManager* manager = CreateManager();
    engine::Object::Destroy(manager->gameObject());
    engine.Tick(1 / 60.);
    EXPECT_EQ(LocalizationManager::I(), nullptr);
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "Play");
}

TEST_F(ManagerTest, EveryWriteLoadsStoresAndNotifiesInOrderEvenForTheSameName) {
    CreateManager();
    std::vector<std::string> calls;
    // The first listener reads a text and the second the stored name, so the recorded calls prove
    // that the table is loaded and the preference written before anyone is notified. Two writes
    // with two listeners give four entries, in the order the listeners were added.
    LocalizationManager::OnChangeLocalization.Add(
        [&] { calls.push_back("a:" + U8(LocalizationManager::GetTextByKey(u"play"))); });
    LocalizationManager::OnChangeLocalization.Add([&] { calls.push_back("b:" + StoredLanguage()); });

    LocalizationManager::Localization(u"Russian");
    LocalizationManager::Localization(u"Russian");

    EXPECT_EQ(calls, (std::vector<std::string>{"a:Играть", "b:Russian", "a:Играть", "b:Russian"}));
}

// The switch from German to English happens inside one write. Listeners hear of it once, when
// English is already in place, and never see "German".
TEST_F(ManagerTest, AMissingTableSwitchesToEnglishAndNotifiesOnce) {
    CreateManager();
    LocalizationManager::Localization(u"Russian");
    std::vector<std::string> seen;
    LocalizationManager::OnChangeLocalization.Add([&] { seen.push_back(U8(LocalizationManager::Localization())); });
    // Needed because the full list of info lines is compared at the end, and the steps above may
    // have logged some.
    engine::Log::Clear();

    LocalizationManager::Localization(u"German");

    EXPECT_EQ(U8(LocalizationManager::Localization()), "English");
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(seen, std::vector<std::string>{"English"});
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "Play");
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"LoadDefaultLng English"});
}

TEST_F(ManagerTest, NamesThatAreNoLanguageEndInEnglish) {
    // This file makes the first name below point at a real table. If names were simply joined to
    // the folder path, the lookup would give "wrong"; likewise the second name would lead back to
    // the Russian table and give "Играть".
    WriteResource("Localization/Images/Russian/play.csv", "Key,X\nplay,wrong\n");
    CreateManager();
    for (const char16_t* name : {u"Images/Russian/play", u"../Localization/Russian", u"Russian\\x"}) {
        LocalizationManager::Localization(name);
        EXPECT_EQ(U8(LocalizationManager::Localization()), "English") << U8(name);
        EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "Play") << U8(name);
    }
}

// The German device asks for a table that does not exist, and the English one it falls back to is
// gone as well. The language is still set and stored as English, but with an empty table.
TEST_F(ManagerTest, WithoutAnEnglishTableEveryLookupIsAnErrorMarker) {
    std::filesystem::remove(resources / "Localization/English.csv");
    engine::DeviceInfo::SetSystemLanguageOverride("German");
    CreateManager();

    EXPECT_EQ(U8(LocalizationManager::Localization()), "English");
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_TRUE(LocalizationManager::GetLocalizations().empty());
    // No value means that the file could not be read, as opposed to an empty list of keys.
    EXPECT_FALSE(LocalizationManager::GetLocalizationKeys().has_value());
    engine::Log::Clear();
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "[ERROR KEY play]");
    EXPECT_EQ(U8(LocalizationManager::GetDefaultLanguageTextByKey(u"play")), "[ERROR KEY play]");
    ASSERT_EQ(ErrorLines().size(), 2u);
    for (const std::string& line : ErrorLines()) EXPECT_TRUE(line.starts_with("Error with key \"play\":")) << line;
    // The player's picks still load.
    LocalizationManager::Localization(u"Russian");
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "Играть");
}

TEST_F(ManagerTest, LookupsFollowTheTableCells) {
    CreateManager();
    // Drops the line about the repeated "dup" logged while loading, so the check for no errors
    // below covers the lookups alone.
    engine::Log::Clear();
    struct Lookup {
        std::u16string key;
        std::string text;
    };
    const std::vector<Lookup> lookups{
        {u"play", "Play"},
        {u"", "[EMPTY]"},
        {u"missing", "[ERROR KEY missing]"},
        {u"Play", "[ERROR KEY Play]"}, // keys are exact
        {u"no_text", "[ERROR KEY no_text]"},
        {u"dup", "first"},
        {u"two_lines", "First\\nSecond"}, // the table keeps backslash and n
        {u"quoted", "Say \"hi\", then go"},
        {u"spaced", "  keeps spaces \"and quotes\""},
    };
    for (const Lookup& l : lookups) EXPECT_EQ(U8(LocalizationManager::GetTextByKey(l.key)), l.text) << U8(l.key);
    // In a loaded table an unknown key or an empty text gives just the marker and logs nothing,
    // unlike a lookup when no table is loaded, which logs an error.
    EXPECT_TRUE(ErrorLines().empty());
    // An empty language name gives the empty marker even though the key itself exists.
    EXPECT_EQ(U8(LocalizationManager::GetTextByKeyWithLocalize(u"play", u"", false)), "[EMPTY]");
}

TEST_F(ManagerTest, ARepeatedKeyIsLoggedAndTheFirstTextStays) {
    // The parser gets a grid built in memory, so this test needs neither a manager nor a file.
    const CSVReader::Grid grid =
        CSVReader::SplitCsvGrid(u"Key,English\nk,one\nk,two\nk,three\nj,,x,y\nm,,\nm,late\n");
    const LocalizationManager::Table table = LocalizationManager::ParseLocalizeFile(grid);
    EXPECT_EQ(U8(table.at(u"k")), "one");
    // Within a row the first non-empty text cell counts; the later ones are no repeat of the key.
    EXPECT_EQ(U8(table.at(u"j")), "x");
    // A row without text gives nothing, so a later row with the key is its first.
    EXPECT_EQ(U8(table.at(u"m")), "late");
    // Of the three rows for k the first is kept and the other two are logged, which makes two
    // equal lines. Neither j nor m adds one.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"Key k already exist", "Key k already exist"}));
    // The entries are k, j and m; the header row is not stored as a key.
    EXPECT_EQ(table.size(), 3u);
}

// The file is rewritten halfway to tell the two lookups apart: the default-language lookup returns
// the new "Start", while the normal one keeps answering from the Russian table in memory.
TEST_F(ManagerTest, TheDefaultLanguageTextIsReadFreshFromTheEnglishFile) {
    CreateManager();
    LocalizationManager::Localization(u"Russian");
    EXPECT_EQ(U8(LocalizationManager::GetDefaultLanguageTextByKey(u"play")), "Play");
    WriteResource("Localization/English.csv", "Key,English\nplay,Start\n");
    EXPECT_EQ(U8(LocalizationManager::GetDefaultLanguageTextByKey(u"play")), "Start");
    EXPECT_EQ(U8(LocalizationManager::GetTextByKey(u"play")), "Играть");
    EXPECT_EQ(U8(LocalizationManager::GetDefaultLanguageTextByKey(u"")), "[EMPTY]");
}

TEST_F(ManagerTest, KeysOfTheTableInMemoryAndOfTheFile) {
    CreateManager();
    LocalizationManager::Localization(u"Russian");
    const auto inMemory = LocalizationManager::GetLocalizations();
    // Compared as a set, so the order in which the table hands out its keys does not matter.
    EXPECT_EQ(std::set<std::u16string>(inMemory.begin(), inMemory.end()),
              (std::set<std::u16string>{u"play", u"get_category_for_coins_message"}));
    // Overwriting the file after loading separates the two calls: GetLocalizationKeys reads the
    // file and sees the new key, GetLocalizations still reports the two loaded ones.
    WriteResource("Localization/Russian.csv", "Key,Russian\nnew_key,x\n");
    const auto fromFile = LocalizationManager::GetLocalizationKeys();
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(*fromFile, std::vector<std::u16string>{u"new_key"});
    EXPECT_EQ(LocalizationManager::GetLocalizations().size(), 2u); // the table in memory is unchanged
    EXPECT_EQ(LocalizationManager::LocalizationFilePath(), u"Localization/Russian");
}

TEST_F(ManagerTest, PicturesComeFromTheLanguageFolderOnly) {
    WritePicture("Localization/Images/Russian/logo.png", 200);
    CreateManager();
    engine::Log::Clear();
    EXPECT_EQ(LocalizationManager::GetSprite(u"logo"), nullptr); // English has none, and no fallback
    LocalizationManager::Localization(u"Russian");
    const auto sprite = LocalizationManager::GetSprite(u"logo");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "Localization/Images/Russian/logo");
    // 200 is the value the picture was written with, so this shows that the pixels were really
    // read from the file.
    EXPECT_EQ(sprite->bitmap()->rgba[0], 200);
    EXPECT_EQ(LocalizationManager::GetSprite(u""), nullptr);
    EXPECT_EQ(LocalizationManager::GetSprite(u"other"), nullptr);
    EXPECT_EQ(LocalizationManager::GetSpriteByName(u"logo", u""), nullptr);
    // A picture that is not found gives null without logging an error.
    EXPECT_TRUE(ErrorLines().empty());
}

// The language's own folder is searched first, then the English one. "hello" exists in both and
// comes from the Russian folder; "bye" exists in English only and is taken from there. A text file
// under the right name is not accepted as a sound.
TEST_F(ManagerTest, SoundsFallBackToTheEnglishFolder) {
    WriteResource("Localization/Audio/Russian/hello.ogg", "ogg");
    WriteResource("Localization/English/Audio/hello.wav", "wav");
    WriteResource("Localization/English/Audio/bye.wav", "wav");
    WriteResource("Localization/Audio/Russian/notes.txt", "not a sound");
    CreateManager();
    LocalizationManager::Localization(u"Russian");
    EXPECT_EQ(LocalizationManager::GetAudioClip(u"hello"), resources / "Localization/Audio/Russian/hello.ogg");
    EXPECT_EQ(LocalizationManager::GetAudioClip(u"bye"), resources / "Localization/English/Audio/bye.wav");
    EXPECT_TRUE(LocalizationManager::GetAudioClip(u"notes").empty());
    EXPECT_TRUE(LocalizationManager::GetAudioClip(u"").empty());
    LocalizationManager::Localization(u"English");
    // English's own folder below "Audio/" is not where English sounds live.
    EXPECT_EQ(LocalizationManager::GetAudioClip(u"hello"), resources / "Localization/English/Audio/hello.wav");
}

// No manager is created: the language setter and the lookups are static. Setting English again for
// each case is enough to read the rewritten file, because a write loads the table even when the
// name is unchanged.
TEST_F(ManagerTest, DamagedTablesLoadEveryUndamagedRow) {
    struct Damaged {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::u16string, std::string>> texts;
    };
    // Damage stays within its own row. An unterminated quote is kept as a plain character, a stray
    // carriage return ends the text there, and two invalid bytes become two U+FFFD characters. In
    // these cases the "back" row after it still loads.
    const std::vector<Damaged> cases{
        {"byte order mark and CRLF", "\xEF\xBB\xBFKey,English\r\nplay,Play\r\nback,Back\r\n",
         {{u"play", "Play"}, {u"back", "Back"}}},
        {"header wider than the rows", "Key,English,German,French\nplay,Play\nback,Back\n",
         {{u"play", "Play"}, {u"back", "Back"}}},
        {"unterminated quote", "Key,English\nplay,\"Play\nback,Back\n", {{u"play", "\"Play"}, {u"back", "Back"}}},
        {"stray carriage return", "Key,English\nplay,Pl\ray\nback,Back\n", {{u"play", "Pl"}, {u"back", "Back"}}},
        {"invalid UTF-8", "Key,English\nplay,Pl\xFF\xFEy\nback,Back\n",
         {{u"play", "Pl\xEF\xBF\xBD\xEF\xBF\xBDy"}, {u"back", "Back"}}},
        {"nothing but a header", "Key,English", {}},
        {"empty file", "", {}},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        WriteResource("Localization/English.csv", c.bytes);
        engine::Log::Clear();
        LocalizationManager::Localization(u"English");
        // The count catches what the lookups below would not, namely extra keys left over from a
        // damaged row.
        EXPECT_EQ(LocalizationManager::GetLocalizations().size(), c.texts.size());
        for (const auto& [key, text] : c.texts) EXPECT_EQ(U8(LocalizationManager::GetTextByKey(key)), text);
        EXPECT_LE(ErrorLines().size(), 1u);
    }
}

// The shipped tables, read through the manager from the real resource folders.
TEST_F(ManagerTest, AllFiveShippedTablesLoadWithTheSameKeys) {
    // Leaves the fixture's folder with its small tables, which would otherwise be read in place of
    // the shipped ones.
    engine::Resources::ResetFolders();
    CreateManager();
    LocalizationManager::Localization(u"English");
    const auto englishKeys = LocalizationManager::GetLocalizations();
    const std::set<std::u16string> english(englishKeys.begin(), englishKeys.end());
    for (const char16_t* key : {u"animals", u"sport", u"food", u"nature", u"cities", u"literature", u"personalities",
                                u"music", u"flags", u"films", u"get_category_for_coins_message", u"done"})
        EXPECT_TRUE(english.contains(key)) << U8(key);

    for (const char16_t* language : {u"Russian", u"German", u"French", u"Spanish"}) {
        engine::Log::Clear();
        LocalizationManager::Localization(language);
        // A table that failed to load would have switched the name to English.
        EXPECT_EQ(LocalizationManager::Localization(), language);
        const auto keys = LocalizationManager::GetLocalizations();
        EXPECT_EQ(std::set<std::u16string>(keys.begin(), keys.end()), english) << U8(language);
        // An empty log also rules out repeated keys and a fallback. Indexing the first line in the
        // message works because GoogleTest evaluates it only on failure, when there is at least
        // one line.
        EXPECT_TRUE(engine::Log::Lines().empty()) << U8(language) << ": " << engine::Log::Lines()[0].text;
    }
}

} // namespace
