/*
 * Tests the settings store through real files: a test opens a store on a temporary folder, changes
 * values, destroys the store and opens another to see what reached the disk. Reads are answered
 * from memory while a writer works behind them, so a look at the file needs Flush() or the end of
 * the store first. Other tests damage the file, take permissions away, inject write failures or
 * kill a writing process, then check Problem(), the logged error lines and the files moved aside.
 * Content that cannot be read as a database is moved aside; refused access or a file in use leaves
 * it in place.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsDatabase.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using test::TempDir;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // Lists databases that were moved aside. Names ending in "-wal" are skipped, so a database
    // moved together with its write-ahead log counts once.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("settings.db.corrupt-") &&
                !entry.path().filename().string().ends_with("-wal"))
                out.push_back(entry.path());
        return out;
    }

    TempDir dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopen) {
    // Mixes two-byte letters, a four-byte character, both kinds of quotes and a piece of SQL.
    // Pasted unescaped into a statement, the text would end at the single quote.
    const std::string utf8 = "Животные \xF0\x9F\x90\xB1 \"quoted\" ' ; DROP TABLE settings; --";
    {
        auto store = SettingsStore::Open(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->FilePath(), dir / "settings.db");
        store->SetInt("SoundOn", 1);
        store->SetInt("Negative", -1);
        store->SetInt("Big", 2147483647);
        store->SetString("localization", "Russian");
        store->SetString("Text", utf8);
        store->SetString("Empty", "");
        // The explicit length of 3 carries the zero byte along; taken as a C string the value
        // would end after "a".
        store->SetString("WithNul", std::string_view("a\0b", 3));
        store->SetString("Gone", "x");
        store->DeleteKey("Gone");
        // The key changes its kind from integer to text. No trace of the 5 may remain, so after
        // the reopen GetInt("Changed", 9) gives the default 9.
        store->SetInt("Changed", 5);
        store->SetString("Changed", "now a text");
        EXPECT_TRUE(std::filesystem::exists(dir / "settings.db-wal"));  // WAL mode is on
    }
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("SoundOn"), 1);
    EXPECT_EQ(store->GetInt("Negative"), -1);
    EXPECT_EQ(store->GetInt("Big"), 2147483647);
    EXPECT_EQ(store->GetString("localization"), "Russian");
    EXPECT_EQ(store->GetString("Text"), utf8);
    // An empty text is a stored value, not a missing one: the key exists and the default is not
    // used.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_EQ(store->GetString("WithNul"), std::string("a\0b", 3));
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_EQ(store->GetString("Changed"), "now a text");
    EXPECT_EQ(store->GetInt("Changed", 9), 9);
    EXPECT_TRUE(Log::ErrorLines().empty());

    const std::vector<SettingsStore::Entry> entries = store->Entries();
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    // Entries come sorted by byte value, capitals before small letters, which puts "localization"
    // last. The indexes below rest on this order: 4 is SoundOn and 7 is localization.
    EXPECT_EQ(keys, (std::vector<std::string>{"Big", "Changed", "Empty", "Negative", "SoundOn", "Text", "WithNul",
                                              "localization"}));
    EXPECT_FALSE(entries[4].isText);
    EXPECT_EQ(entries[4].intValue, 1);
    EXPECT_TRUE(entries[7].isText);
    EXPECT_EQ(entries[7].textValue, "Russian");
}

TEST_F(SettingsStoreTest, DeleteAllSurvivesReopen) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->SetInt("a", 1);
        store->SetString("b", "2");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        // A write after the clearing shows both halves on reopen: the earlier keys are gone from
        // the file, and the clearing did not take the later key with it.
        store->SetInt("after", 3);
    }
    auto store = SettingsStore::Open(dir.path());
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_F(SettingsStoreTest, WholeSavedGameSizedTextSurvivesReopen) {
    std::string save(400 * 1024, 'x');
    // Puts a varying letter at every 97th byte, 'a' at 0, 't' at 97 and 'm' at 194, so that parts
    // lost or swapped among the many pages of this text would show.
    for (size_t i = 0; i < save.size(); i += 97) save[i] = static_cast<char>('a' + i % 26);
    // The temporary store is destroyed at the end of this statement, which commits the text and
    // frees the file before the next line opens it again.
    SettingsStore::Open(dir.path())->SetString("GameData", save);
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("GameData"), save);
}

// Missing keys and keys of the other kind read as the default, on disk and in memory alike.
TEST_F(SettingsStoreTest, MissingAndMismatchedKeysReadDefaults) {
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "file" : "memory");
        auto store = persistent ? SettingsStore::Open(dir.path()) : SettingsStore::InMemory();
        store->DeleteAll();
        EXPECT_EQ(store->IsPersistent(), persistent);
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetInt("missing", 7), 7);
        EXPECT_EQ(store->GetString("missing"), "");
        EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
        EXPECT_FALSE(store->HasKey("missing"));

        store->SetString("text", "12");
        store->SetInt("number", 12);
        // The text "12" is not parsed as a number, nor is the number 12 turned into text: a key of
        // the other kind reads as the default although HasKey() finds it.
        EXPECT_EQ(store->GetInt("text"), 0);
        EXPECT_EQ(store->GetInt("text", -5), -5);
        EXPECT_EQ(store->GetString("number"), "");
        EXPECT_EQ(store->GetString("number", "d"), "d");
        EXPECT_TRUE(store->HasKey("text"));
        EXPECT_TRUE(store->HasKey("number"));

        store->DeleteKey("missing");  // deleting what is not there is harmless
        EXPECT_TRUE(Log::ErrorLines().empty());
    }
}

// One way to spoil a settings file. `make` gets the path where settings.db belongs and must leave
// something there that the store cannot read as a database.
struct BrokenFile {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
};

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndFreshSettingsWork) {
    const std::vector<BrokenFile> cases = {
        {"garbage bytes", [](const auto& file) { test::WriteFile(file, "this is not a database, just text\n"); }},
        {"a folder in the way", [](const auto& file) { std::filesystem::create_directories(file / "inside"); }},
        {"damaged pages",
         [](const auto& file) {
             {
                 auto store = SettingsStore::Open(file.parent_path());
                 // 300 values of 200 bytes come to 60000 bytes of text, which makes the file
                 // comfortably longer than the 16384 bytes touched below.
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = test::ReadFile(file);
             ASSERT_GT(bytes.size(), 16384u);
             // The first 4096 bytes stay intact, SQLite's header among them. The file still
             // presents itself as a database, so the damage has to be found further in than the
             // first look.
             for (size_t i = 4096; i < 16384; ++i) bytes[i] = static_cast<char>(0xA5);
             test::WriteFile(file, bytes);
         }},
    };
    for (const BrokenFile& broken : cases) {
        SCOPED_TRACE(broken.name);
        TempDir folder;
        const std::filesystem::path file = folder / "settings.db";
        broken.make(file);
        const bool wasFolder = std::filesystem::is_directory(file);
        const std::string oldBytes = wasFolder ? "" : test::ReadFile(file);
        // Building the damaged case opens a store too; clearing here makes the count of one error
        // line below belong to the Open under test.
        Log::Clear();

        auto store = SettingsStore::Open(folder.path());

        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->Entries().empty());
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("settings.db.corrupt-")) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        if (wasFolder) EXPECT_TRUE(std::filesystem::is_directory(aside[0] / "inside"));
        else EXPECT_EQ(test::ReadFile(aside[0]), oldBytes);

        const std::vector<std::string> errors = Log::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
        // The closing quote matters: the path of the file moved aside begins with the same
        // characters, so without it that longer path would satisfy this check as well.
        EXPECT_NE(errors[0].find(file.string() + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        store->SetInt("fresh", 42);
        store.reset();
        auto reopened = SettingsStore::Open(folder.path());
        EXPECT_TRUE(reopened->IsPersistent());
        EXPECT_EQ(reopened->GetInt("fresh"), 42);
        // The count is still one, so the reopen found a sound file and had nothing to report.
        EXPECT_EQ(Log::ErrorLines().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    // A regular file where the folder should be stops root as well as anyone else.
    test::WriteFile(dir / "not-a-folder", "x");
    // Two ways to fail: the folder's own name is taken by a file, and a parent of the folder is a
    // file.
    for (const auto& folder : {dir / "not-a-folder", dir / "not-a-folder" / "below"}) {
        SCOPED_TRACE(folder.string());
        Log::Clear();
        auto store = SettingsStore::Open(folder);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->FilePath().empty());
        const std::vector<std::string> errors = Log::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];

        store->SetInt("SoundOn", 1);
        store->SetString("GameData", "{}");
        EXPECT_EQ(store->GetInt("SoundOn"), 1);
        EXPECT_EQ(store->GetString("GameData"), "{}");
        // The fallback is reported once, at Open. Later writes go to memory without adding a line.
        EXPECT_EQ(Log::ErrorLines().size(), 1u);
    }
    EXPECT_EQ(test::ReadFile(dir / "not-a-folder"), "x");
}

// The number at the front and the filling letter both follow from n, so a text torn between two
// writes matches neither. For example, 27 gives "v27:" and then 409600 times 'b', as 27 % 26 is 1.
std::string CommittedText(int n) { return "v" + std::to_string(n) + ":" + std::string(400 * 1024, static_cast<char>('a' + n % 26)); }

// A writer killed at an arbitrary moment leaves a database that opens cleanly and holds a committed value.
TEST_F(SettingsStoreTest, KilledWriterLeavesLastCommittedValue) {
    int start = 0;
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
            // The child does not leave this loop except by the kill or by _exit, so it cannot
            // return into the test framework it shares with the parent through fork.
            for (int n = start;; ++n) {
                store->SetInt("counter", n);
                store->SetString("save", CommittedText(n));
                // Written behind: what has been flushed is what a crash may not take.
                store->Flush();
                // The number is sent after Flush() has returned, so a number the parent reads
                // stands for values already committed.
                if (::write(reports[1], &n, sizeof n) != sizeof n) ::_exit(3);
            }
        }
        ::close(reports[1]);
        // With the parent's own write end closed, read reports end of file once the child is dead.
        // If it stayed open, the draining loop after the kill would wait forever.
        int last = -1;
        int n = 0;
        int seen = 0;
        // Waits for 10, 17 and 24 reports in the three rounds. With the pause of 0, 700 or 1400
        // microseconds that follows, the kill falls at different points of a write.
        while (seen < 10 + round * 7 && ::read(reports[0], &n, sizeof n) == sizeof n) {
            last = n;
            ++seen;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended by itself, through _exit(3) for instance, was not killed in the
        // middle of its work and would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));
        while (::read(reports[0], &n, sizeof n) == sizeof n) last = n;
        ::close(reports[0]);
        // Reports still in the pipe at the kill have been read by now, so `last` is the newest
        // number the child sent.
        ASSERT_GE(last, start);

        Log::Clear();
        auto store = SettingsStore::Open(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(Log::ErrorLines().empty());
        EXPECT_TRUE(AsideFiles().empty());
        const int counter = store->GetInt("counter", -1);
        // One more than reported is allowed: after reporting 9 the child may commit 10 and die
        // before sending it. Counter and text are checked separately, because the kill can fall
        // between their commits.
        EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last reported " << last;
        const std::string save = store->GetString("save");
        EXPECT_TRUE(save == CommittedText(last) || save == CommittedText(last + 1))
            << "save starts " << save.substr(0, 8) << ", last reported " << last;
        // The file may hold up to last + 1, so the next round starts above that and its values
        // cannot be confused with those left by this one.
        start = last + 2;
    }
}

// A second store on the same file, as a second running copy of the game would open, neither reads,
// moves nor writes it, and the first goes on storing.
TEST_F(SettingsStoreTest, SecondStoreOnTheSameFolderLeavesTheFirstOnesFileAlone) {
    auto first = SettingsStore::Open(dir.path());
    first->SetString("GameData", "the first copy's progress");
    Log::Clear();

    auto second = SettingsStore::Open(dir.path());
    EXPECT_EQ(second->Problem(), SettingsStore::WriteProblem::InUse);
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_TRUE(second->Entries().empty());
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("another running program"), std::string::npos) << Log::ErrorLines()[0];
    // This change stays in the second store's memory. The reopen at the end shows that the file
    // kept the first store's text.
    second->SetString("GameData", "a new game");
    first->SetInt("SoundOn", 1);
    EXPECT_EQ(first->Problem(), SettingsStore::WriteProblem::None);
    first.reset();
    // Even once the file is free, the second store has not read it and must not replace it.
    second->SetString("GameData", "a new game, later");
    EXPECT_EQ(second->Problem(), SettingsStore::WriteProblem::InUse);
    second.reset();

    EXPECT_TRUE(AsideFiles().empty());
    // Exclusive locking keeps the log index in memory: there is no shared-memory file to map.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db-shm"));
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetString("GameData"), "the first copy's progress");
    EXPECT_EQ(reopened->GetInt("SoundOn"), 1);
}

TEST_F(SettingsStoreTest, NoSharedMemoryFileWhileOpen) {
    auto store = SettingsStore::Open(dir.path());
    store->SetString("GameData", std::string(100000, 'x'));
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db-shm"));
}

// Storage that refuses writes or reads is never mistaken for a damaged file: nothing is moved aside, what
// can be read is shown, and what could not be stored is stored once the storage allows it again.
TEST_F(SettingsStoreTest, AccessErrorsAreNotCorruption) {
    using std::filesystem::perms;
    // One row of the table below: what loses its permissions, and what the store must then report,
    // show and store later.
    struct Case {
        const char* name;
        bool fileFirst;        // a settings file with values exists before the store opens
        const char* locked;    // "file" or "folder": what loses its permissions
        perms lockedPerms;
        SettingsStore::WriteProblem problem;
        bool valuesShown;
        bool storedAfterwards;  // writes reach the file once the permissions are back
    };
    // The read-only folders keep owner_exec, without which the files inside could not be reached
    // at all; what fails there is creating files. The unreadable file is the one case not stored
    // afterwards: its values were not seen, so writing over them could destroy progress.
    const std::vector<Case> cases = {
        {"read-only file", true, "file", perms::owner_read, SettingsStore::WriteProblem::ReadOnly, true, true},
        {"read-only folder", true, "folder", perms::owner_read | perms::owner_exec,
         SettingsStore::WriteProblem::ReadOnly, true, true},
        {"unreadable file", true, "file", perms::none, SettingsStore::WriteProblem::NotLoaded, false, false},
        {"no file in a read-only folder", false, "folder", perms::owner_read | perms::owner_exec,
         SettingsStore::WriteProblem::ReadOnly, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        // Permission bits do not stop root, so the body runs through a helper instead of directly
        // in the test.
        test::RunWherePermissionsHold(folder.path(), [&] {
            const std::filesystem::path file = folder / "settings.db";
            if (c.fileFirst) {
                auto store = SettingsStore::Open(folder.path());
                store->SetString("GameData", "progress");
                store->SetInt("Coins", 5);
            }
            const std::string before = c.fileFirst ? test::ReadFile(file) : "";
            const std::filesystem::path locked = std::string(c.locked) == "file" ? file : folder.path();
            // Remembered so that access can be given back exactly as it was, for the retry and for
            // the checks on the folder after it.
            const perms normal = std::filesystem::status(locked).permissions();
            std::filesystem::permissions(locked, c.lockedPerms);
            Log::Clear();

            auto store = SettingsStore::Open(folder.path());
            EXPECT_EQ(store->Problem(), c.problem);
            EXPECT_EQ(store->GetString("GameData"), c.valuesShown ? "progress" : "");
            EXPECT_EQ(Log::ErrorLines().size(), 1u);
            store->SetString("GameData", "more progress");
            store->DeleteKey("Coins");
            store->SetInt("SoundOn", -1);
            EXPECT_EQ(store->GetString("GameData"), "more progress");
            store->Flush();
            // Flush() tries to write, is refused again, and leaves both the reported cause and the
            // single log line as they were.
            EXPECT_EQ(store->Problem(), c.problem);
            EXPECT_EQ(Log::ErrorLines().size(), 1u);  // one line for the whole streak

            std::filesystem::permissions(locked, normal);
            // A new change after access returns makes the store try again, and the changes refused
            // earlier go along with it.
            store->SetInt("Music", 1);
            store->Flush();
            EXPECT_EQ(store->Problem(), c.storedAfterwards ? SettingsStore::WriteProblem::None : c.problem);
            store.reset();

            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                if (entry.path().filename().string().find(".corrupt-") != std::string::npos) aside.push_back(entry.path());
            EXPECT_TRUE(aside.empty());
            if (!c.storedAfterwards) {
                EXPECT_EQ(test::ReadFile(file), before);
                // Leaves the lambda, not the test, so the loop goes on with the next case.
                return;
            }
            auto reopened = SettingsStore::Open(folder.path());
            EXPECT_EQ(reopened->GetString("GameData"), "more progress");
            EXPECT_FALSE(reopened->HasKey("Coins"));
            EXPECT_EQ(reopened->GetInt("SoundOn"), -1);
            EXPECT_EQ(reopened->GetInt("Music"), 1);
        });
    }
}

// A failing write (full disk, storage turned read-only, an I/O error) keeps the run's values in memory and
// names its cause; the next write that goes through stores everything that was missed, deletions included.
TEST_F(SettingsStoreTest, FailedWritesAreCaughtUpWhenWritingWorksAgain) {
    struct Case {
        SettingsDatabase::Failure fault;
        SettingsStore::WriteProblem problem;
    };
    // Pairs an injected database failure with the problem the store must show for it; failures
    // without a cause of their own appear as Failed.
    for (const Case c : {Case{SettingsDatabase::Failure::Full, SettingsStore::WriteProblem::Full},
                         Case{SettingsDatabase::Failure::ReadOnly, SettingsStore::WriteProblem::ReadOnly},
                         Case{SettingsDatabase::Failure::Other, SettingsStore::WriteProblem::Failed}}) {
        SCOPED_TRACE(static_cast<int>(c.problem));
        TempDir folder;
        {
            auto store = SettingsStore::Open(folder.path());
            store->SetString("GameData", "level 1");
            store->SetInt("Gone", 1);
            Log::Clear();
            // The fault is set through a static function and not on this store, so it stays in
            // force until it is set back to None below.
            SettingsDatabase::InjectWriteFailureForTesting(c.fault);
            store->SetString("GameData", "level 2");
            store->DeleteKey("Gone");
            // Clears everything in the middle of the failing streak. What the file is owed after
            // that is the state in memory, GameData with "level 3" and nothing else, not a replay
            // of each step.
            store->DeleteAll();
            store->SetString("GameData", "level 3");
            store->Flush();
            EXPECT_EQ(store->Problem(), c.problem);
            EXPECT_EQ(store->GetString("GameData"), "level 3");
            EXPECT_EQ(Log::ErrorLines().size(), 1u);
            SettingsDatabase::InjectWriteFailureForTesting(SettingsDatabase::Failure::None);
            // This ordinary change is what carries the missed ones to the file once writing works.
            store->SetInt("SoundOn", 1);
            store->Flush();
            EXPECT_EQ(store->Problem(), SettingsStore::WriteProblem::None);
        }
        auto reopened = SettingsStore::Open(folder.path());
        EXPECT_EQ(reopened->GetString("GameData"), "level 3");
        // The key may have reached the file before the fault began, so its absence shows that the
        // missed deletion was made up for, not just the missed texts.
        EXPECT_FALSE(reopened->HasKey("Gone"));
        EXPECT_EQ(reopened->GetInt("SoundOn"), 1);
    }
}

} // namespace
} // namespace engine
