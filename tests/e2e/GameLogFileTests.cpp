// The real game keeps its engine log in the data folder, line for line, for a bug report.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "GameBinary.h"
#include "engine/platform/Json.h"
#include "game/data/BuildSettings.h"

namespace {

// The damaged store gives the run at least one error line, so both forms of a log line get
// compared. The "log" answer is the reference, and line i of the file must carry the same text and
// error mark as entry i.
TEST(GameLogFileTest, EveryLogLineOfARunIsInTheLogFileWithItsTimeAndErrorMark) {
    GameBinary game;
    // A damaged settings store, reported while the game starts: the file is open by then.
    std::filesystem::create_directories(game.dataDir());
    // The folder has to exist first, because an ofstream creates no directories and would fail
    // silently. The temporary stream closes at the end of this statement, so the bytes are written
    // before the game starts.
    std::ofstream(game.dataDir() / "settings.db") << std::string(4096, '\x5a');
    const auto run = game.Automate({"frames 30", "log"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    rapidjson::Document log;
    ASSERT_TRUE(engine::ParseJson(run.lines.back(), log)) << run.lines.back();
    ASSERT_TRUE(log["lines"].IsArray());

    std::ifstream in(game.dataDir() / "lumivex.log");
    std::vector<std::string> fileLines;
    for (std::string line; std::getline(in, line);) fileLines.push_back(line);
    // The file may hold more lines than the answer, but not fewer: this bound keeps fileLines[i]
    // in range in the loop below.
    ASSERT_GE(fileLines.size(), log["lines"].Size());
    ASSERT_FALSE(fileLines.empty());
    EXPECT_NE(fileLines.front().find("Lumivex " + std::string(BuildSettings::Version()) + "; resources from "),
              std::string::npos)
        << fileLines.front();

    // Group 1 takes part only when the mark is there: after the stamp, "[error] x" gives "[error]
    // " and "x", while "x" leaves group 1 unmatched.
    const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}Z (\[error\] )?(.*)$)");
    bool sawError = false;
    for (rapidjson::SizeType i = 0; i < log["lines"].Size(); ++i) {
        const auto& entry = log["lines"][i];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(fileLines[i], m, stamped)) << fileLines[i];
        EXPECT_EQ(m[1].matched, entry["error"].GetBool()) << fileLines[i];
        EXPECT_EQ(m[2].str(), entry["text"].GetString());
        sawError = sawError || entry["error"].GetBool();
    }
    EXPECT_TRUE(sawError) << "the damaged store was meant to log an error line";
}

} // namespace
