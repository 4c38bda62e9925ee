// The settings store's writer thread: reads see every change at once, the file takes only the newest value of
// each key, a failure reaches the owner and is retried, and a kill never leaves a torn value.
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsDatabase.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::TempDir;

std::string Save(int n) { return "save " + std::to_string(n) + ":" + std::string(300 * 1024, static_cast<char>('a' + n % 26)); }

class SettingsWriteBehindTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    void TearDown() override { SettingsDatabase::InjectWriteFailureForTesting(SettingsDatabase::Failure::None); }
    TempDir dir;
};

TEST_F(SettingsWriteBehindTest, PendingChangesReadAtOnceAndOnlyTheNewestReachesTheFile) {
    {
        auto store = SettingsStore::Open(dir.path());
        ASSERT_TRUE(store->WritesBehind());
        store->SetString("GameData", Save(0));
        store->Flush();
        const SettingsStore::Progress before = store->WriteProgress();
        EXPECT_EQ(before.committed, before.changes);

        store->HoldWritesForTesting(true);
        for (int n = 1; n <= 5; ++n) store->SetString("GameData", Save(n));
        store->SetInt("Coins", 7);
        store->DeleteKey("Missing");
        store->SetString("localization", "Russian");
        store->DeleteKey("localization");
        EXPECT_EQ(store->GetString("GameData"), Save(5));
        EXPECT_EQ(store->GetInt("Coins"), 7);
        EXPECT_FALSE(store->HasKey("localization"));
        const SettingsStore::Progress pending = store->WriteProgress();
        EXPECT_GT(pending.changes, pending.committed);
        EXPECT_EQ(pending.commits, before.commits);

        store->HoldWritesForTesting(false);
        store->Flush();
        const SettingsStore::Progress after = store->WriteProgress();
        EXPECT_EQ(after.committed, after.changes);
        // Everything pending went in one transaction: the older texts were never written.
        EXPECT_EQ(after.commits, before.commits + 1);
    }
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetString("GameData"), Save(5));
    EXPECT_EQ(reopened->GetInt("Coins"), 7);
    EXPECT_FALSE(reopened->HasKey("localization"));
    EXPECT_TRUE(Log::ErrorLines().empty());
}

// A text given in pieces reads, reaches the observer and the file as the pieces joined, behind or in place.
TEST_F(SettingsWriteBehindTest, TextPiecesReadAndAreStoredJoined) {
    const auto piecesOf = [](const std::string& text) {
        TextPieces pieces;
        for (std::size_t at = 0; at < text.size(); at += 100 * 1024)
            pieces.Add(std::make_shared<const std::string>(text.substr(at, 100 * 1024)));
        return pieces;
    };
    {
        auto store = SettingsStore::Open(dir.path());
        std::vector<std::string> observed;
        store->SetTextObserver([&](std::string_view, const std::string& text) { observed.push_back(text); });
        store->HoldWritesForTesting(true);
        store->SetTextPieces("GameData", piecesOf(Save(1)));
        store->SetTextPieces("GameData", piecesOf(Save(2)));
        EXPECT_EQ(store->GetString("GameData"), Save(2));
        EXPECT_EQ(observed, (std::vector<std::string>{Save(1), Save(2)}));
        store->SetTextObserver(nullptr);
        store->SetTextPieces("Other", piecesOf(Save(3)));
        ASSERT_TRUE(store->MoveKey("Other", "Moved"));
        store->SetTextPieces("Empty", TextPieces{});
    }
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetString("GameData"), Save(2));
    EXPECT_EQ(store->GetString("Moved"), Save(3));
    EXPECT_FALSE(store->HasKey("Other"));
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "none"), "");

    store->SetWriteBehind(false);
    store->SetTextPieces("GameData", piecesOf(Save(4)));
    store.reset();
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("GameData"), Save(4));
    EXPECT_TRUE(Log::ErrorLines().empty());
}

// Closing the store commits what is pending; turning write-behind off makes each write commit before it returns.
TEST_F(SettingsWriteBehindTest, ClosingFlushesAndWritingInPlaceCommitsAtOnce) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->HoldWritesForTesting(true);
        store->SetString("GameData", Save(1));
        store->SetInt("SoundOn", -1);
    }
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetString("GameData"), Save(1));
    EXPECT_EQ(store->GetInt("SoundOn"), -1);

    store->SetWriteBehind(false);
    EXPECT_FALSE(store->WritesBehind());
    store->SetString("GameData", Save(2));
    const SettingsStore::Progress progress = store->WriteProgress();
    EXPECT_EQ(progress.committed, progress.changes);
    store->SetWriteBehind(true);
    store->SetString("GameData", Save(3));
    store->Flush();
    store.reset();
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("GameData"), Save(3));
}

// A commit that fails reaches the owner through Problem(), the values stay in memory, and the next change
// (or a flush) tries again with everything owed, a deletion made meanwhile included.
TEST_F(SettingsWriteBehindTest, AFailedCommitIsReportedAndRetried) {
    auto store = SettingsStore::Open(dir.path());
    store->SetString("GameData", Save(1));
    store->SetInt("Gone", 1);
    store->Flush();

    SettingsDatabase::InjectWriteFailureForTesting(SettingsDatabase::Failure::Full);
    store->SetString("GameData", Save(2));
    store->DeleteKey("Gone");
    store->Flush();
    EXPECT_EQ(store->Problem(), SettingsStore::WriteProblem::Full);
    EXPECT_EQ(store->GetString("GameData"), Save(2));
    const SettingsStore::Progress failed = store->WriteProgress();
    EXPECT_LT(failed.committed, failed.changes);
    // A flush with nothing new tries once more, and fails again while the disk is full.
    store->Flush();
    EXPECT_EQ(store->Problem(), SettingsStore::WriteProblem::Full);
    EXPECT_EQ(Log::ErrorLines().size(), 1u);

    SettingsDatabase::InjectWriteFailureForTesting(SettingsDatabase::Failure::None);
    store->Flush();
    EXPECT_EQ(store->Problem(), SettingsStore::WriteProblem::None);
    store.reset();
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetString("GameData"), Save(2));
    EXPECT_FALSE(reopened->HasKey("Gone"));
}

// A process killed while its writer is busy leaves a file that opens cleanly with a value it wrote whole,
// no newer than the last one it set.
TEST_F(SettingsWriteBehindTest, AKillWhileWritingBehindLeavesAWholeValue) {
    SettingsStore::Open(dir.path())->SetString("GameData", Save(1));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reports[2] = {-1, -1};
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            Log::SetEcho(false);
            auto store = SettingsStore::Open(dir.path());
            for (int n = 1000 * (round + 1);; ++n) {
                store->SetString("GameData", Save(n));
                if (::write(reports[1], &n, sizeof n) != sizeof n) ::_exit(3);
            }
        }
        ::close(reports[1]);
        int n = 0;
        int last = -1;
        for (int seen = 0; seen < 20 + round * 15 && ::read(reports[0], &n, sizeof n) == sizeof n; ++seen) last = n;
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (::read(reports[0], &n, sizeof n) == sizeof n) last = n;
        ::close(reports[0]);

        Log::Clear();
        auto store = SettingsStore::Open(dir.path());
        EXPECT_TRUE(Log::ErrorLines().empty());
        const std::string save = store->GetString("GameData");
        ASSERT_GT(save.size(), 5u);
        // Each round leaves the last round's value or one of its own.
        const int found = std::stoi(save.substr(5));
        EXPECT_EQ(save, Save(found));
        EXPECT_LE(found, last + 1);
        EXPECT_TRUE(found == 1 || found >= 1000) << found;
    }
}

} // namespace
} // namespace engine
