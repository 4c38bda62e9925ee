/*
 * Checks the log file on its own and as the engine log's target: the time stamp before a line, the
 * error mark, appending across runs and the move to a second file at the size limit. The tests
 * write through LogFile or Log and read the result back from a temporary folder. The engine log's
 * file is shared state, so the test that sets one also closes it with an empty path.
 */
#include "engine/core/LogFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "../platform/PlatformTestSupport.h"

namespace engine {
namespace {

// The newline that ends the file adds no empty line, so the size equals the number of log lines.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::stringstream in(test::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LogFileTest, TimesAreUtcWithMilliseconds) {
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00.000Z"},
        {1798172411123, "2026-12-25 04:20:11.123Z"},
        {951782400999, "2000-02-29 00:00:00.999Z"},
        // Before 1970 the milliseconds still count up from the second before.
        {-1, "1969-12-31 23:59:59.999Z"},
    };
    // 2000 is a century year with a leap day, since it divides by 400.
    for (const auto& c : cases) EXPECT_EQ(LogFile::FormatTime(c.ms), c.text) << c.ms;
}

TEST(LogFileTest, LinesCarryTheirTimeAndErrorMarkAndAppendAcrossRuns) {
    test::TempDir dir;
    const auto path = dir.path() / "game.log";
    {
        // The block closes the file before the second Open, as the end of a run would. A limit of
        // 0 does not force a move: all three lines end up in one file.
        auto file = LogFile::Open(path, 0);
        ASSERT_TRUE(file);
        file->Write(false, "first run");
    }
    {
        auto file = LogFile::Open(path, 0);
        ASSERT_TRUE(file);
        file->Write(true, "a failure");
        file->Write(false, "Кот");
    }
    const auto lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    const std::regex time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}Z )");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_search(line, time)) << line;
    EXPECT_TRUE(lines[0].ends_with("Z first run"));
    EXPECT_TRUE(lines[1].ends_with("Z [error] a failure"));
    EXPECT_TRUE(lines[2].ends_with("Z Кот"));
}

TEST(LogFileTest, AFullFileMovesAsideAndTheTwoStayBounded) {
    test::TempDir dir;
    const auto path = dir.path() / "game.log";
    const std::string text(70, 'x');  // 97 bytes a line with its time and newline
    constexpr std::uintmax_t kMax = 1000;
    auto file = LogFile::Open(path, kMax);
    ASSERT_TRUE(file);
    // Ten lines take 970 bytes and an eleventh would make 1067, so the file moves aside after
    // every tenth line. After 100 lines the live file holds the last ten and the older one the ten
    // before, 20 in all; earlier lines are gone.
    for (int i = 0; i < 100; ++i) file->Write(false, text + std::to_string(i % 10));
    EXPECT_LE(std::filesystem::file_size(path), kMax);
    EXPECT_LE(std::filesystem::file_size(LogFile::RotatedPath(path)), kMax);
    // The newest line is last in the live file; the older file ends where the live one starts.
    const auto live = LinesOf(path);
    const auto old = LinesOf(LogFile::RotatedPath(path));
    ASSERT_FALSE(live.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_TRUE(live.back().ends_with(text + "9"));
    EXPECT_EQ(live.size() + old.size(), 20u);
    EXPECT_EQ(LogFile::RotatedPath(path).filename(), "game.log.1");
}

TEST(LogFileTest, ALineLongerThanTheLimitIsStillWrittenWhole) {
    test::TempDir dir;
    const auto path = dir.path() / "game.log";
    auto file = LogFile::Open(path, 50);
    ASSERT_TRUE(file);
    // The line exceeds the limit of 50 even in an empty file, so it is neither cut nor dropped.
    // The next write then moves it aside.
    file->Write(false, std::string(200, 'y'));
    file->Write(false, "after");
    const auto live = LinesOf(path);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_TRUE(live[0].ends_with("after"));
    // The 25 characters are the time stamp of 24 and the space after it.
    EXPECT_EQ(LinesOf(LogFile::RotatedPath(path)).at(0).size(), 25u + 200u);
}

TEST(LogFileTest, TheEngineLogWritesIntoItsFileUntilItIsClosed) {
    test::TempDir dir;
    const auto path = dir.path() / "lumivex.log";
    ASSERT_TRUE(Log::SetFile(path));
    EXPECT_EQ(Log::FilePath(), path);
    Log::Info("into the file");
    Log::Error("an error into the file");
    ASSERT_TRUE(Log::SetFile({}));
    EXPECT_TRUE(Log::FilePath().empty());
    Log::Info("not into the file");
    const auto lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" into the file"));
    EXPECT_TRUE(lines[1].ends_with(" [error] an error into the file"));
}

TEST(LogFileTest, AFileThatCannotBeOpenedLeavesTheLogWithoutOne) {
    test::TempDir dir;
    std::string error;
    // The missing folder is not created; the call fails and the message names the path.
    EXPECT_FALSE(Log::SetFile(dir.path() / "no-such-folder" / "lumivex.log", 0, &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    EXPECT_TRUE(Log::FilePath().empty());
    Log::Info("still logged in memory");
    // Logging in memory goes on without a file.
    EXPECT_EQ(Log::Lines().back().text, "still logged in memory");
}

} // namespace
} // namespace engine
