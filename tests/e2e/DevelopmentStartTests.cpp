// The development start-up, through the real binary: a fresh data folder starts past the tutorial;
// a data folder with a saved game keeps its saved text as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "tests/e2e/GameBinary.h"

namespace {

// The tutorial level is recognised by its content: this word picks it out of the state, and the
// picture below tells whether it is on screen.
constexpr const char* kTutorialWord = "Кот";
constexpr const char* kTutorialPicture = "Images/PackagesLevels/Folderfortutorial/catfortutorial";

// Looks only in the category with Id 0 and compares the word of each level's first translation.
// Turning one side into a std::string makes it a comparison of text, not of pointers. The result
// points into state, and is null when no level matches.
const rapidjson::Value* TutorialLevel(const rapidjson::Document& state) {
    for (const auto& c : state["state"]["AllCategories"].GetArray())
        if (c["Id"].GetInt() == 0)
            for (const auto& level : c["Levels"].GetArray())
                if (level["TranslatableFields"][0]["Word"].GetString() == std::string(kTutorialWord)) return &level;
    return nullptr;
}

// The sprite name must match in full. Objects without a sprite are passed over, since reading the
// missing member would trip RapidJSON's assert.
bool ShowsSprite(const rapidjson::Document& tree, const std::string& sprite) {
    for (const auto& o : tree["objects"].GetArray())
        if (o.HasMember("sprite") && o["sprite"].GetString() == sprite) return true;
    return false;
}

// An absent key and a non-text value both give an empty string.
std::string StoredText(const rapidjson::Document& prefs, const char* key) {
    const auto& all = prefs["prefs"];
    return all.HasMember(key) && all[key].IsString() ? all[key].GetString() : std::string{};
}

TEST(DevelopmentStart, AFreshDataFolderStartsPastTheTutorialOnAnOrdinaryLevel) {
    GameBinary game;
    // The five frames carry the game from its start into the level, so the state, settings and
    // tree that follow show the finished set-up.
    const auto run = game.Automate({"frames 5", "state", "prefs", "tree", "quit"});
    ASSERT_EQ(run.lines.size(), 5u) << run.errors;
    const auto state = GameBinary::Parse(run.lines[1]);
    const auto prefs = GameBinary::Parse(run.lines[2]);
    const auto tree = GameBinary::Parse(run.lines[3]);
    ASSERT_TRUE(state && prefs && tree);

    EXPECT_TRUE((*state)["state"]["CurrentPlayer"]["isTutorialModeDone"].GetBool());
    const rapidjson::Value* tutorial = TutorialLevel(*state);
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE((*tutorial)["IsCompleted"].GetBool());
    EXPECT_EQ((*prefs)["prefs"]["IsFirstLoadOfStartScene"].GetInt(), -1);
    EXPECT_EQ(StoredText(*prefs, "CurrentCategory"), "Животные");
    // The saved text holds the same set-up, for the next run.
    rapidjson::Document saved;
    // Checks the stored copy apart from the live state above: a set-up kept only in memory would
    // pass there and be lost at the next start.
    ASSERT_TRUE(engine::ParseJson(StoredText(*prefs, "GameData"), saved));
    EXPECT_TRUE(saved["CurrentPlayer"]["isTutorialModeDone"].GetBool());
    // The level on screen is not the tutorial's.
    EXPECT_FALSE(ShowsSprite(*tree, kTutorialPicture));
    EXPECT_TRUE(ShowsSprite(*tree, "Images/PackagesLevels/Animals/animals_1")) << run.lines[3].substr(0, 2000);
}

TEST(DevelopmentStart, ASavedGameKeepsItsTextByteForByte) {
    struct Case {
        const char* name;
        std::string saved;
        bool readable;
    };
    // One save that can be read and two that fail in different ways, by a wrong type and by a text
    // cut short. The start-up must not replace any of them with its own set-up.
    const std::vector<Case> cases{
        {"a game before the tutorial", R"({"CurrentPlayer":{"Coins":7,"isTutorialModeDone":false}})", true},
        {"a text with a wrong field", R"({"AllCategories":5})", false},
        {"not JSON", "{\"Curr", false},
    };
    // A new GameBinary for each case keeps one case's save out of the next; the trace adds the
    // case's name to a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBinary game;
        std::filesystem::create_directories(game.dataDir());
        engine::SettingsStore::Open(game.dataDir())->SetString("GameData", c.saved);

        const auto run = game.Automate({"prefs", "frames 5", "prefs", "state", "quit"});
        ASSERT_EQ(run.lines.size(), 5u) << run.errors;
        for (size_t line : {0u, 2u}) {
            const auto prefs = GameBinary::Parse(run.lines[line]);
            ASSERT_TRUE(prefs);
            EXPECT_EQ(StoredText(*prefs, "GameData"), c.saved) << line;
            // On a fresh folder this key is set to -1; its absence here shows that the set-up was
            // skipped.
            EXPECT_FALSE((*prefs)["prefs"].HasMember("IsFirstLoadOfStartScene")) << line;
        }
        const auto state = GameBinary::Parse(run.lines[3]);
        ASSERT_TRUE(state);
        EXPECT_FALSE((*state)["state"]["CurrentPlayer"]["isTutorialModeDone"].GetBool());
        // The 7 coins can only come from the readable save. For the other two the state is checked
        // just for the tutorial flag.
        if (c.readable) {
            EXPECT_EQ((*state)["state"]["CurrentPlayer"]["Coins"].GetInt(), 7);
        }
    }
}

} // namespace
