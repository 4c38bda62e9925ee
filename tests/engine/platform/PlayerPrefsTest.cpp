/*
 * Checks the static settings calls, which go to whichever store was last given to Use. With
 * nullptr they fall back to a store that is not persistent.
 */
#include "engine/platform/PlayerPrefs.h"

#include "PlatformTestSupport.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before dir is destroyed, so the store has let go of its file when the folder is
    // removed.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
    test::TempDir dir;
};

TEST_F(PlayerPrefsTest, WorksWithoutAnInstalledStore) {
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("localization"), "");
    PlayerPrefs::SetInt("SoundOn", -1);
    PlayerPrefs::SetString("localization", "German");
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn"), -1);
    EXPECT_EQ(PlayerPrefs::GetString("localization"), "German");
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::DeleteAll();
}

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledStore) {
    PlayerPrefs::Use(SettingsStore::Open(dir.path()));
    ASSERT_TRUE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::SetInt("MusicOn", 1);
    PlayerPrefs::SetString("CurrentCategory", "Спорт");
    PlayerPrefs::SetInt("Temp", 3);
    PlayerPrefs::DeleteKey("Temp");
    EXPECT_TRUE(PlayerPrefs::HasKey("MusicOn"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Temp"));
    // The key holds a string, so GetInt gives back the default it was passed.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCategory", 4), 4);

    PlayerPrefs::Use(nullptr);  // closes the file
    // The fallback store does not take over values from the one just closed.
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicOn"));
    // A store opened afresh on the same folder can have these values only from the disk.
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("MusicOn"), 1);
    EXPECT_EQ(reopened->GetString("CurrentCategory"), "Спорт");
    EXPECT_FALSE(reopened->HasKey("Temp"));
}

} // namespace
} // namespace engine
