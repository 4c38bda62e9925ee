// Loading the saved game when its text is damaged or unreadable: the last good copy is loaded, every bad
// text is kept, and the text of a good load becomes the good copy.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/ConstantsManager.h"
#include "game/data/GameData.h"
#include "game/data/SavedGame.h"

namespace {

using engine::PlayerPrefs;
using engine::SettingsStore;
using Outcome = SavedGame::Outcome;

constexpr const char* kMain = ConstantsManager::PP_GAME_DATA;

std::string Coins(int coins) { return "{\"CurrentPlayer\":{\"Coins\":" + std::to_string(coins) + "}}"; }

class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest() { Reopen(); }
    ~SavedGameTest() override { PlayerPrefs::Use(nullptr); }

    void Reopen() {
        PlayerPrefs::Use(nullptr);
        PlayerPrefs::Use(SettingsStore::Open(dir.path()));
        engine::Log::Clear();
    }
    static SettingsStore& Store() { return PlayerPrefs::Store(); }
    // Changes one byte of `marker` in the closed settings file, as damage at rest would.
    void Damage(const std::string& marker) {
        PlayerPrefs::Use(nullptr);
        std::string bytes = engine::test::ReadFile(dir / "settings.db");
        const size_t at = bytes.find(marker);
        ASSERT_NE(at, std::string::npos);
        bytes[at] ^= 0x01;
        engine::test::WriteFile(dir / "settings.db", bytes);
        Reopen();
    }
    int Load() {
        GameData data;
        data.CurrentPlayer->Coins = -1;
        outcome = SavedGame::Load(data);
        return data.CurrentPlayer->Coins;
    }

    engine::test::TempDir dir;
    Outcome outcome = Outcome::NoSave;
};

TEST_F(SavedGameTest, AGoodLoadBecomesTheGoodCopy) {
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(outcome, Outcome::NoSave);
    EXPECT_FALSE(Store().HasKey(SavedGame::GOOD_COPY_KEY));
    Store().SetString(kMain, Coins(7));
    EXPECT_EQ(Load(), 7);
    EXPECT_EQ(outcome, Outcome::Loaded);
    EXPECT_EQ(Store().GetString(SavedGame::GOOD_COPY_KEY), Coins(7));
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// The damaged text is moved aside (its bytes as they were) and the good copy takes its place.
TEST_F(SavedGameTest, ADamagedTextFallsBackToTheGoodCopyAndIsKept) {
    Store().SetString(kMain, Coins(5));
    Load();
    Store().SetString(kMain, Coins(12345));
    Damage("12345");

    EXPECT_EQ(Load(), 5);
    EXPECT_EQ(outcome, Outcome::LoadedGoodCopy);
    EXPECT_TRUE(Store().IsDamaged(SavedGame::UNREADABLE_KEY));
    EXPECT_EQ(Store().GetString(kMain), Coins(5));
    const auto errors = engine::Log::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"GameData.unreadable\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"GameData.good\""), std::string::npos) << errors[0];

    // The next scene's load finds a sound text again.
    engine::Log::Clear();
    EXPECT_EQ(Load(), 5);
    EXPECT_EQ(outcome, Outcome::Loaded);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// A text that does not read stays where it is until the next save, and is kept once, however often it is
// read; a second bad text does not overwrite the first.
TEST_F(SavedGameTest, UnreadableTextsAreEachKeptOnce) {
    Store().SetString(kMain, Coins(3));
    Load();
    Store().SetString(kMain, "{\"Curr");
    EXPECT_EQ(Load(), 3);
    EXPECT_EQ(outcome, Outcome::LoadedGoodCopy);
    EXPECT_EQ(Load(), 3);
    EXPECT_EQ(Store().GetString(kMain), "{\"Curr");
    EXPECT_EQ(Store().GetString(SavedGame::UNREADABLE_KEY), "{\"Curr");
    EXPECT_FALSE(Store().HasKey(std::string(SavedGame::UNREADABLE_KEY) + ".2"));

    Store().SetString(kMain, "{\"AllCategories\":5}");
    EXPECT_EQ(Load(), 3);
    EXPECT_EQ(Store().GetString(SavedGame::UNREADABLE_KEY), "{\"Curr");
    EXPECT_EQ(Store().GetString(std::string(SavedGame::UNREADABLE_KEY) + ".2"), "{\"AllCategories\":5}");
}

TEST_F(SavedGameTest, WithoutAGoodCopyTheStateStaysAsItIs) {
    struct Case {
        const char* name;
        bool damageGood;
    };
    for (const Case c : {Case{"no good copy", false}, Case{"a damaged good copy", true}}) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        if (c.damageGood) {
            Store().SetString(SavedGame::GOOD_COPY_KEY, Coins(4242));
            Damage("4242");
        }
        Store().SetString(kMain, "not JSON");
        EXPECT_EQ(Load(), -1);
        EXPECT_EQ(outcome, Outcome::Unreadable);
        const auto errors = engine::Log::ErrorLines();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("shipped content"), std::string::npos) << errors.back();
        EXPECT_EQ(Store().GetString(kMain), "not JSON");
    }
}

} // namespace
