// The moments that wait for the settings writer: a scene load and the quit. Ordinary frames do not.
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// True while fewer changes have been committed than were made, that is, while the writer still
// owes the file something.
bool Pending(SettingsStore& store) {
    const SettingsStore::Progress progress = store.WriteProgress();
    return progress.committed < progress.changes;
}

TEST(SettingsFlushPointsTest, SceneLoadsAndTheQuitCommitWhatIsPendingAndFramesDoNot) {
    HeadlessRunner::Options options;
    options.settleWritesEachFrame = false;
    options.registerScenes = [] {
        SceneManager::Register("First", 0, [] {});
        SceneManager::Register("Second", 1, [] {});
    };
    HeadlessRunner runner(options);
    SettingsStore& store = runner.settings();
    ASSERT_TRUE(store.WritesBehind());

    // With the writer held, nothing is committed in the background by luck of timing, so a change
    // from pending to committed must come from the scene load.
    store.HoldWritesForTesting(true);
    PlayerPrefs::SetString("GameData", "after a tap");
    runner.Frames(3);
    EXPECT_TRUE(Pending(store));
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), "after a tap");
    runner.LoadScene("Second");
    EXPECT_FALSE(Pending(store));

    // Held once more so that the check of Quit() starts from a stopped writer, whatever the scene
    // load did to the hold.
    store.HoldWritesForTesting(true);
    PlayerPrefs::SetInt("Coins", 5);
    EXPECT_TRUE(Pending(store));
    runner.Quit();
    EXPECT_FALSE(Pending(store));
}

} // namespace
} // namespace engine
