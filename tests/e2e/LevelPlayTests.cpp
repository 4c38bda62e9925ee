#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "tests/e2e/GameBinary.h"

namespace {

int Coins(const rapidjson::Document& state) { return state["state"]["CurrentPlayer"]["Coins"].GetInt(); }

// The letters shown in the answer cells, left to right ("" for an empty cell).
std::vector<std::string> Cells(const rapidjson::Document& tree) {
    std::vector<std::string> cells;
    for (const auto& o : tree["objects"].GetArray()) {
        const std::string path = o["path"].GetString();
        if (path.find("/AnswerRow/Cell") != std::string::npos && path.ends_with("/Letter"))
            cells.push_back(o.HasMember("text") ? o["text"].GetString() : "");
    }
    return cells;
}

class LevelPlay : public ::testing::Test {
protected:
    // Each run sets up a game past the tutorial in its first category and opens its level.
    GameBinary::Run Play(const std::vector<std::string>& commands) const {
        return game.AutomateFrom("TestPlay", commands, "--system-language English");
    }
    // The word of the level that opens, found from a first run.
    std::string Word() {
        const auto run = Play({"frames 30", "state", "prefs", "quit"});
        EXPECT_EQ(run.lines.size(), 4u) << run.errors;
        const auto state = GameBinary::Parse(run.lines[1]);
        const auto prefs = GameBinary::Parse(run.lines[2]);
        const rapidjson::Value* level = GameBinary::CurrentLevel(*state, *prefs);
        EXPECT_TRUE(level);
        startCoins = Coins(*state);
        return level ? GameBinary::EnglishWord(*level) : std::string{};
    }

    GameBinary game;
    int startCoins = 0;
};

TEST_F(LevelPlay, TypingTheWordInAnyCaseSolvesTheLevel) {
    const std::u16string word = engine::Utf8To16(Word());
    ASSERT_FALSE(word.empty());
    std::vector<std::string> commands{"frames 30"};
    // Alternate the case: the keyboard matches letters regardless of it.
    for (size_t i = 0; i < word.size(); ++i) {
        const std::u16string letter(1, word[i]);
        const std::u16string key = i % 2 ? engine::ToUpperSimple(letter) : letter;
        commands.push_back("key " + engine::Utf16To8(key));
    }
    commands.insert(commands.end(), {"wait 1", "state", "tree", "quit"});
    const auto run = Play(commands);
    ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
    for (size_t i = 1; i <= word.size(); ++i)
        EXPECT_NE(run.lines[i].find("\"handled\":true"), std::string::npos) << commands[i] << " " << run.lines[i];
    const auto state = GameBinary::Parse(run.lines[word.size() + 2]);
    EXPECT_EQ(Coins(*state), startCoins + 10);
    const auto tree = GameBinary::Parse(run.lines[word.size() + 3]);
    std::string shown;
    for (const auto& c : Cells(*tree)) shown += c;
    EXPECT_EQ(shown, engine::Utf16To8(engine::ToUpperSimple(word)));
}

TEST_F(LevelPlay, TypeTapsOneSlotPerLetterItFinds) {
    const std::string word = Word();
    ASSERT_GE(word.size(), 2u);
    // A digit matches no slot; the letters each tap one.
    const auto run = Play({"frames 30", "type " + word.substr(0, 2) + "7", "type", "quit"});
    ASSERT_EQ(run.lines.size(), 4u) << run.errors;
    EXPECT_NE(run.lines[1].find("\"taps\":2"), std::string::npos) << run.lines[1];
    EXPECT_NE(run.lines[2].find("\"ok\":false"), std::string::npos) << run.lines[2];
}

TEST_F(LevelPlay, BackspaceTakesTheLastLetterBackAndUnknownLettersTapNothing) {
    const std::u16string word = engine::Utf8To16(Word());
    ASSERT_GE(word.size(), 2u);
    const std::string first = engine::Utf16To8(word.substr(0, 1));
    const std::string second = engine::Utf16To8(word.substr(1, 1));
    const auto run = Play({"frames 30", "key " + first, "key " + second, "key Backspace", "frames 10", "tree",
                           "key ü", "key 7", "quit"});
    ASSERT_EQ(run.lines.size(), 9u) << run.errors;
    EXPECT_NE(run.lines[3].find("\"handled\":true"), std::string::npos) << run.lines[3];
    const auto tree = GameBinary::Parse(run.lines[5]);
    const auto cells = Cells(*tree);
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[0], engine::Utf16To8(engine::ToUpperSimple(word.substr(0, 1))));
    EXPECT_EQ(cells[1], "");
    // No slot shows these: nothing is tapped, and the game goes on.
    EXPECT_NE(run.lines[6].find("\"handled\":false"), std::string::npos) << run.lines[6];
    EXPECT_NE(run.lines[7].find("\"handled\":false"), std::string::npos) << run.lines[7];
}

TEST_F(LevelPlay, AWrongWordPausesTheKeyboardAsItPausesAFinger) {
    const std::u16string word = engine::Utf8To16(Word());
    ASSERT_FALSE(word.empty());
    // The word reversed fills the row with a wrong word (unless it is a palindrome, checked below).
    std::u16string wrong(word.rbegin(), word.rend());
    ASSERT_NE(engine::ToUpperSimple(wrong), engine::ToUpperSimple(word));
    std::vector<std::string> commands{"frames 30"};
    for (char16_t c : wrong) commands.push_back("key " + engine::Utf16To8(std::u16string(1, c)));
    // Straight after the wrong word the row shakes; its letters then go back to the pool.
    commands.insert(commands.end(), {"key " + engine::Utf16To8(word.substr(0, 1)), "wait 2",
                                     "key " + engine::Utf16To8(word.substr(0, 1)), "tree", "quit"});
    const auto run = Play(commands);
    ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
    const size_t during = wrong.size() + 1, after = wrong.size() + 3;
    EXPECT_NE(run.lines[during].find("\"handled\":false"), std::string::npos) << run.lines[during];
    EXPECT_NE(run.lines[after].find("\"handled\":true"), std::string::npos) << run.lines[after];
    const auto tree = GameBinary::Parse(run.lines[after + 1]);
    const auto cells = Cells(*tree);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0], engine::Utf16To8(engine::ToUpperSimple(word.substr(0, 1))));
}

TEST_F(LevelPlay, APictureTapOpensAHoleThatIsSavedAtOnceAndEscapeTapsBack) {
    Word();
    const auto run = Play({"frames 30", "tap-at 100 300", "prefs", "key Escape", "quit"});
    ASSERT_EQ(run.lines.size(), 5u) << run.errors;
    EXPECT_NE(run.lines[1].find("\"handled\":true"), std::string::npos) << run.lines[1];
    const auto prefs = GameBinary::Parse(run.lines[2]);
    ASSERT_TRUE(prefs);
    // The saved text holds the opened point right after the tap.
    const std::string saved = (*prefs)["prefs"]["GameData"].GetString();
    EXPECT_NE(saved.find("\"pointX\":100"), std::string::npos);
    EXPECT_NE(run.lines[3].find("\"handled\":true"), std::string::npos) << run.lines[3];
}

} // namespace
