// Stored values carry a checksum of their key and value, so that damage at rest is told from what was
// written; damaged values are kept as they are, never served.
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace engine {
namespace {

using test::TempDir;

// Gives a test a folder of its own and ways to alter the settings file behind the store's back.
// Both helpers that change it work on settings.db directly, so a store on the folder has to be
// destroyed first: it locks the file and may still owe it changes.
class SettingsChecksumTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // Changes one byte of the stored copy of `marker` in the closed settings file.
    void DamageText(std::string_view marker) {
        std::string bytes = test::ReadFile(file());
        const size_t at = bytes.find(marker);
        ASSERT_NE(at, std::string::npos);
        // Flips one bit in the middle of the marker, so the length and the database structure stay
        // valid and just the text differs. In MARKER-of-the-saved-game, 24 characters long, byte
        // 12 turns from 'e' (0x65) into 'a' (0x61).
        bytes[at + marker.size() / 2] ^= 0x04;
        test::WriteFile(file(), bytes);
    }
    std::filesystem::path file() const { return dir / "settings.db"; }
    bool AnythingMovedAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }
    // Runs SQL on the closed settings file directly, as an earlier build or a damaged disk would leave it.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        // Frees the text that sqlite3_exec allocates on failure; after a success the pointer is
        // still null, which sqlite3_free accepts.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    TempDir dir;
};

TEST_F(SettingsChecksumTest, ADamagedValueReadsAsMissingIsKeptAndOnlyItIsAffected) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->SetString("GameData", "{\"levels\":\"MARKER-of-the-saved-game\"}");
        store->SetString("localization", "Russian");
        store->SetInt("SoundOn", 1);
    }
    DamageText("MARKER-of-the-saved-game");

    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->IsDamaged("GameData"));
    EXPECT_FALSE(store->HasKey("GameData"));
    EXPECT_EQ(store->GetString("GameData", "none"), "none");
    EXPECT_EQ(store->DamagedKeys(), std::vector<std::string>{"GameData"});
    EXPECT_EQ(store->GetString("localization"), "Russian");
    EXPECT_EQ(store->GetInt("SoundOn"), 1);
    // One bad value is no reason to set the whole file aside; the other rows stay in use where
    // they are.
    EXPECT_FALSE(AnythingMovedAside());
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("\"GameData\" fails its checksum"), std::string::npos) << Log::ErrorLines()[0];

    // Kept under another key exactly as stored: still damaged there after a reopen.
    EXPECT_TRUE(store->MoveKey("GameData", "GameData.unreadable"));
    EXPECT_FALSE(store->IsDamaged("GameData"));
    // The old store must go before the next Open. In a plain assignment Open would run first, meet
    // the lock of the store still alive, and come back with WriteProblem::InUse and no values.
    store.reset();
    store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->IsDamaged("GameData.unreadable"));
    EXPECT_FALSE(store->HasKey("GameData"));

    // Writing the key replaces the damaged row.
    store->SetString("GameData.unreadable", "fresh");
    store.reset();
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("GameData.unreadable"), "fresh");
}

TEST_F(SettingsChecksumTest, AFileFromBeforeChecksumsLoadsAsBeforeAndIsCheckedFromThenOn) {
    // A table without a checksum column. In its rows kind 1 goes with text_value and kind 0 with
    // int_value, the other value column being NULL.
    Sql("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
        "text_value TEXT); INSERT INTO settings VALUES('GameData', 1, NULL, '{\"MARKER-old-save\":1}'), "
        "('SoundOn', 0, -1, NULL)");
    {
        auto store = SettingsStore::Open(dir.path());
        EXPECT_EQ(store->GetString("GameData"), "{\"MARKER-old-save\":1}");
        EXPECT_EQ(store->GetInt("SoundOn"), -1);
        EXPECT_TRUE(store->DamagedKeys().empty());
        EXPECT_TRUE(Log::ErrorLines().empty());
        // Rewriting GameData gives its row a checksum while SoundOn stays without one, so the file
        // now holds both sorts.
        store->SetString("GameData", "{\"MARKER-new-save\":2}");
    }
    DamageText("MARKER-new-save");
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->IsDamaged("GameData"));
    EXPECT_EQ(store->GetInt("SoundOn"), -1);  // written without a checksum: taken as it is
}

TEST_F(SettingsChecksumTest, AValueTooLargeToReadIsNotLoadedAndCanBeMovedAside) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->SetString("GameData", "small");
    }
    // SQLite's printf repeats the character as often as the precision says, which makes a text ten
    // bytes over the limit.
    Sql("UPDATE settings SET text_value = printf('%.*c', " + std::to_string(SettingsDatabase::kMaxValueBytes + 10) +
        ", 'x') WHERE key = 'GameData'");
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->IsDamaged("GameData"));
    ASSERT_FALSE(Log::ErrorLines().empty());
    // The message is matched because a direct UPDATE does not renew a checksum either; the size
    // has to be the reason given.
    EXPECT_NE(Log::ErrorLines()[0].find("too large"), std::string::npos) << Log::ErrorLines()[0];
    EXPECT_TRUE(store->MoveKey("GameData", "GameData.unreadable"));
    store->SetString("GameData", "next");
    store.reset();
    store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetString("GameData"), "next");
    EXPECT_TRUE(store->IsDamaged("GameData.unreadable"));
    EXPECT_FALSE(AnythingMovedAside());
}

TEST_F(SettingsChecksumTest, MovingAPlainValueRenamesItOnDiskToo) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->SetString("a", "text");
        store->SetString("b", "replaced");
        // The target exists already, so the move replaces its value. A missing source makes
        // MoveKey return false and creates no target, which the reopened store confirms for "c".
        EXPECT_TRUE(store->MoveKey("a", "b"));
        EXPECT_FALSE(store->MoveKey("missing", "c"));
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetString("b"), "text");
    }
    auto store = SettingsStore::Open(dir.path());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "text");
    EXPECT_FALSE(store->HasKey("c"));
}

} // namespace
} // namespace engine
