#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/GameBinary.h"

namespace {

bool Ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

TEST(GameBinaryCommandLine, HelpListsTheFlagsAndBadFlagsAreRefused) {
    GameBinary game;
    const auto help = game.Start({}, "--help");
    EXPECT_EQ(help.exitCode, 0);
    std::string text;
    for (const auto& l : help.lines) text += l + "\n";
    for (const char* flag : {"--data-dir", "--pack-server", "--system-language", "--offline", "--headless",
                             "--automation", "--help"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;

    const auto bad = game.Start({}, "--no-such-flag");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("unknown option --no-such-flag"), std::string::npos);
    const auto missing = game.Start({}, "--data-dir");
    EXPECT_EQ(missing.exitCode, 2);
}

TEST(GameBinaryCommandLine, WithoutADisplayTheWindowFailsWithOneClearMessage) {
    GameBinary game;
    const auto run = game.Start({"quit"}, "--data-dir '" + game.dataDir().string() + "'",
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("lumivex: cannot open a window"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.lines.empty());
}

TEST(GameBinaryAutomation, EveryCommandGetsOneAnswerAndBadOnesDoNotStopTheGame) {
    GameBinary game;
    struct Case {
        std::string command;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"tree", true},
        {"bogus", false},
        {"", false},
        {"frames", false},
        {"frames -3", false},
        {"wait soon", false},
        {"tap", false},
        {"tap No/Such/Object", false},
        {"tap-at 1", false},
        {"tap-at 0 0", true},
        {"key", false},
        {"key NotAKey", false},
        {"screenshot", false},
        {"screenshot " + (game.folder() / "no-such-dir" / "x.png").string(), false},
        {"screenshot " + (game.folder() / "small.png").string() + " 3 3", false},
        {"frames 3", true},
        {"wait 0.25", true},
        {"state", true},
        {"prefs", true},
        {"log", true},
        {"quit", true},
    };
    std::vector<std::string> commands;
    for (const auto& c : cases) commands.push_back(c.command);
    const auto run = game.Automate(commands);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), cases.size()) << run.errors;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto answer = GameBinary::Parse(run.lines[i]);
        ASSERT_TRUE(answer) << cases[i].command << " -> " << run.lines[i];
        EXPECT_EQ(Ok(*answer), cases[i].ok) << cases[i].command << " -> " << run.lines[i];
        if (!cases[i].ok) {
            EXPECT_TRUE((*answer)["error"].IsString()) << cases[i].command;
        }
    }
    // Game time moved by whole frames: 1 start-up frame + 3 + 15 (0.25 s).
    const auto wait = GameBinary::Parse(run.lines[16]);
    EXPECT_EQ((*wait)["frame"].GetUint64(), 19u);
    const auto state = GameBinary::Parse(run.lines[17]);
    ASSERT_TRUE((*state)["state"].IsObject());
    EXPECT_TRUE((*state)["state"].HasMember("AllCategories"));
}

TEST(GameBinaryAutomation, TheEndOfInputQuitsAndSavesLikeQuit) {
    GameBinary game;
    const auto first = game.Automate({"frames 2"});
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.lines.size(), 1u);
    // The settings file lives on in the data folder for the next run.
    const auto second = game.Automate({"prefs", "quit"});
    ASSERT_EQ(second.lines.size(), 2u);
    const auto prefs = GameBinary::Parse(second.lines[0]);
    ASSERT_TRUE(prefs && Ok(*prefs));
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "settings.db"));
}

} // namespace
