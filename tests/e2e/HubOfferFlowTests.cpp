// A returning player through the real binary: pays for a locked category through its offer and
// the load-the-pack confirmation, picks another language in the settings and sees the screen
// follow, and rates the game (logged, not opened, in the automation mode).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/GameBinary.h"

namespace {

const std::string kScreen = "Canvas/GOCategoryScreen";
const std::string kLiterature = kScreen + "/MainCategoryPanel/PanelCloseCategoryInner/CloseCategoryList/"
                                          "ContainerCategories/Category5";
const std::string kSettingsCard = kScreen + "/SettingsPanelForCategoriesScreen";

bool Shows(const rapidjson::Document& tree, const std::string& path, const std::string& text) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return o.HasMember("text") && o["text"].GetString() == text;
    return false;
}

bool InTree(const rapidjson::Document& tree, const std::string& path) {
    for (const auto& o : tree["objects"].GetArray())
        if (o["path"].GetString() == path) return true;
    return false;
}

TEST(HubOfferFlow, PayForALockedCategoryChangeTheLanguageAndRateTheGame) {
    GameBinary game;
    const std::vector<std::string> commands = {
        "frames 5",
        "tap " + kLiterature,
        "wait 1",
        "tree",
        "tap " + kScreen + "/CategoryPopupBlock/BuyButton",
        "wait 1",
        "tap " + kScreen + "/PopupForLoadPack/PrimaryButton",
        "wait 1",
        // No pack server runs here: the list request fails on the real clock, the category stays
        // paid and locked, and the no-connection pop-up says so.
        "wait-real 1",
        "tap " + kScreen + "/PopupForInternetConnection/PrimaryButton",
        "wait 1",
        "state",
        "tree",
        "tap " + kScreen + "/MainCategoryPanel/TopBar/SettingsButton",
        "wait 1",
        "tap " + kSettingsCard + "/LanguageBlock/BlockWithOneLanguage",
        "wait 1",
        "tap " + kSettingsCard + "/LanguageBlock/LanguageList/Content/Language_Russian",
        "wait 1",
        "prefs",
        "tree",
        "tap " + kSettingsCard + "/PrimaryButton",
        "wait 1",
        "tap " + kScreen + "/PopupForRateMe/PrimaryButton",
        "wait 1",
        "log",
        "tree",
    };
    const auto run = game.AutomateFrom("Category_selection_scene", commands, "--system-language English");
    ASSERT_EQ(run.lines.size(), commands.size()) << run.errors;
    std::vector<std::unique_ptr<rapidjson::Document>> a;
    for (const auto& line : run.lines) {
        a.push_back(GameBinary::Parse(line));
        ASSERT_TRUE(a.back() && (*a.back())["ok"].GetBool()) << line.substr(0, 400);
    }
    // The offer names the price in the category's slot (the third locked one).
    EXPECT_TRUE(Shows(*a[3], kScreen + "/CategoryPopupBlock/BuyButton/Textinput2", "Unlock for 100 coins"));
    EXPECT_TRUE(Shows(*a[3], kScreen + "/CategoryPopupBlock/DialogTitle2", "Literature"));

    // Paid with every coin, saved, and locked until its pictures arrive; the screen undimmed once
    // the pop-up is closed.
    const auto& state = (*a[11])["state"];
    EXPECT_EQ(state["CurrentPlayer"]["Coins"].GetInt(), 0);
    for (const auto& c : state["AllCategories"].GetArray())
        if (c["Id"].GetInt() == 5) {
            EXPECT_TRUE(c["CategorPurchased"].GetBool());
        }
    EXPECT_TRUE(Shows(*a[12], kScreen + "/MainCategoryPanel/TopBar/Coins/CoinsForCategoryScreen", "0"));
    EXPECT_FALSE(InTree(*a[12], kScreen + "/FadePanelMain"));
    EXPECT_TRUE(InTree(*a[12], kLiterature));

    EXPECT_STREQ((*a[19])["prefs"]["localization"].GetString(), "Russian");
    EXPECT_TRUE(Shows(*a[20], kSettingsCard + "/Title", "Настройки"));
    EXPECT_TRUE(Shows(*a[20], kSettingsCard + "/LanguageBlock/BlockWithOneLanguage/Name", "Russian"));
    EXPECT_TRUE(Shows(*a[20], kScreen + "/MainCategoryPanel/YourPackages", "Ваши категории"));

    bool logged = false;
    for (const auto& line : (*a[25])["lines"].GetArray())
        logged = logged || std::string(line["text"].GetString()).starts_with("Would open https://");
    EXPECT_TRUE(logged);
    EXPECT_FALSE(InTree(*a[26], kScreen + "/FadePanelMain"));
}

} // namespace
