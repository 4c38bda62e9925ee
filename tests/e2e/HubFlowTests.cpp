// A returning player through the real binary: the category selection, a category's details, its
// level played with the keyboard, and back to a tile whose percentage has risen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "tests/e2e/GameBinary.h"
#include "tests/support/ShippedState.h"

namespace {

const std::string kOpened = "Canvas/GOCategoryScreen/OpenedCategories/OpenCategoryList/OpenedContainerCategory";
const std::string kSportTile = kOpened + "/Category1";

// Gives an empty string for an object that has no text and "(not shown)" for a path missing from
// the tree, so a failed comparison tells the two cases apart.
std::string Text(const rapidjson::Document& tree, const std::string& path) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return o.HasMember("text") ? o["text"].GetString() : "";
    return "(not shown)";
}

TEST(HubFlow, PickACategoryPlayItsLevelComeBackAndSeeThePercentageRise) {
    // The category is looked up by its Russian name, although the screen shows "Sports" in this
    // run. Taking the word from the shipped state avoids a fixed answer in the test.
    const std::string word = test_support::ShippedCurrentWord("Спорт", LanguageId::English);
    ASSERT_FALSE(word.empty());
    GameBinary game;
    // Answer a[n] below belongs to command n here, counted from 0: a[1], a[4] and a[13] are the
    // three trees, a[7] and a[12] the scenes, a[8] the typing and a[14] the state. A command added
    // or removed in the middle shifts the later indices.
    const std::vector<std::string> commands = {"frames 5",
                                               "tree",
                                               "tap " + kSportTile,
                                               "wait 1.3",
                                               "tree",
                                               "tap Canvas/GOCategoryScreen/CategoryDetailsBlock/StartButton",
                                               "frames 3",
                                               "scene",
                                               "type " + word,
                                               "wait 1.5",
                                               "tap Canvas/Screen/TopBar/BackButton",
                                               "frames 3",
                                               "scene",
                                               "tree",
                                               "state"};
    // The set-up leaves the current category at AutomateFrom's default, "Животные", so it is the
    // tap on the tile that has to switch play to the sport category.
    const auto run = game.AutomateFrom("Category_selection_scene", commands, "--system-language English");
    // Must stop the test on a mismatch, since the fixed indices below would otherwise read past
    // the end of the answers.
    ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
    std::vector<std::unique_ptr<rapidjson::Document>> a;
    for (const auto& line : run.lines) {
        a.push_back(GameBinary::Parse(line));
        // Parse returns null for a line that is not a JSON object, so the pointer is tested before
        // "ok" is read.
        ASSERT_TRUE(a.back() && (*a.back())["ok"].GetBool()) << line.substr(0, 400);
    }
    EXPECT_EQ(Text(*a[1], kSportTile + "/Title"), "Sports");
    EXPECT_EQ(Text(*a[1], kSportTile + "/Percents"), "0%");
    // The details panel of the tapped category.
    EXPECT_EQ(Text(*a[4], "Canvas/GOCategoryScreen/CategoryDetailsBlock/TitleCategory"), "Sports");
    EXPECT_STREQ((*a[7])["scene"].GetString(), "TestPlay");
    // One tap is expected for each UTF-16 unit, not each byte: a five-letter word must answer 5.
    EXPECT_EQ((*a[8])["taps"].GetInt(), static_cast<int>(engine::Utf8To16(word).size()));
    EXPECT_STREQ((*a[12])["scene"].GetString(), "Category_selection_scene");
    // The same tile read "0%" in a[1], before the level was solved.
    EXPECT_EQ(Text(*a[13], kSportTile + "/Percents"), "1%");
    // Solved and paid for, and saved for the next start.
    EXPECT_EQ(Text(*a[13], "Canvas/GOCategoryScreen/MainCategoryPanel/TopBar/Coins/CoinsForCategoryScreen"), "110");
    for (const auto& c : (*a[14])["state"]["AllCategories"].GetArray())
        if (c["Id"].GetInt() == 1) {
            EXPECT_TRUE(c["Levels"][0]["IsCompleted"].GetBool());
        }
}

} // namespace
