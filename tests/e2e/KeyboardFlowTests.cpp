// The keyboard keys through the real binary's automation mode: the focus it answers, Enter on the
// focused button and Escape closing the pop-up it opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/GameBinary.h"

namespace {

const std::string kTopBar = "Canvas/GOCategoryScreen/MainCategoryPanel/TopBar";
const std::string kCard = "Canvas/GOCategoryScreen/SettingsPanelForCategoriesScreen";

// The fallback for a card missing from the tree lies far below any real position: it fails the
// check for an open card and passes the one for a closed card.
double CardY(const rapidjson::Document& tree) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == kCard) return o["y"].GetDouble();
    return -1e9;
}

// Walks the focus forward two buttons and back one, so that Return lands on the settings button,
// then closes the card with Escape. Line n of the answers belongs to command n, counted from 0,
// with the two trees at 6 and 9.
TEST(KeyboardFlow, TabReturnAndEscapeOpenAndCloseTheSettingsAndTheFocusIsAnswered) {
    GameBinary game;
    const auto run = game.AutomateFrom("Category_selection_scene",
                                       {"frames 30", "key Tab", "key Tab", "key Shift+Tab", "key Return", "wait 1",
                                        "tree", "key Escape", "wait 1", "tree", "key F13", "quit"},
                                       "--system-language English");
    // The twelfth answer is that of "quit", so the count also shows that the run went on after the
    // refused "key F13".
    ASSERT_EQ(run.lines.size(), 12u) << run.errors;
    const auto first = GameBinary::Parse(run.lines[1]);
    ASSERT_TRUE(first);
    EXPECT_TRUE((*first)["handled"].GetBool());
    EXPECT_EQ(std::string((*first)["focus"].GetString()), kTopBar + "/SettingsButton");
    // The second Tab moves on to the plus button; Shift+Tab must then return to the settings
    // button, the one that Return presses next.
    EXPECT_NE(run.lines[2].find("\"focus\":\"" + kTopBar + "/PlusButton\""), std::string::npos) << run.lines[2];
    EXPECT_NE(run.lines[3].find("\"focus\":\"" + kTopBar + "/SettingsButton\""), std::string::npos) << run.lines[3];
    EXPECT_NE(run.lines[4].find("\"handled\":true"), std::string::npos) << run.lines[4];
    const auto open = GameBinary::Parse(run.lines[6]);
    ASSERT_TRUE(open);
    EXPECT_DOUBLE_EQ(CardY(*open), 0.0);
    // The ring is drawn over the focused button.
    bool ring = false;
    // Matches the end of the path, so the check does not depend on where in the tree the ring
    // hangs.
    for (const auto& o : (*open)["objects"].GetArray()) ring = ring || std::string(o["path"].GetString()).ends_with("FocusRing/Ring");
    EXPECT_FALSE(ring) << "the button the ring was on lies under the card now";
    EXPECT_NE(run.lines[7].find("\"handled\":true"), std::string::npos) << run.lines[7];
    const auto closed = GameBinary::Parse(run.lines[9]);
    ASSERT_TRUE(closed);
    // The card's y was 0 while open; closed, it must be more than 1000 units below that.
    EXPECT_LT(CardY(*closed), -1000.0);
    // An unknown key name is answered with an error and the usage text, not as a key that nothing
    // handled.
    EXPECT_NE(run.lines[10].find("\"ok\":false"), std::string::npos) << run.lines[10];
    EXPECT_NE(run.lines[10].find("usage: key NAME"), std::string::npos) << run.lines[10];
}

} // namespace
