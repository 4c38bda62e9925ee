// The notice that progress is not being saved, on the level screen: it names the cause in the player's
// language, tells what to do, shows once per cause and goes away when a save goes through again.
#include "LevelSceneFixture.h"

#include "engine/platform/SettingsDatabase.h"
#include "engine/platform/SettingsStore.h"
#include "game/localization/LocalizationManager.h"

namespace level_test {
namespace {

using Fault = engine::SettingsDatabase::Failure;
constexpr const char* kNotice = "Canvas/SaveNotice/Panel";
constexpr const char* kMessage = "Canvas/SaveNotice/Panel/Message";
constexpr const char* kClose = "Canvas/SaveNotice/Panel/CloseButton";

class SaveNoticeTest : public LevelSceneTest {
protected:
    ~SaveNoticeTest() override { engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::None); }

    std::string Message() const {
        engine::GameObject* message = runner.Find(kMessage);
        return message ? engine::Utf16To8(message->GetComponent<engine::Text>()->DisplayText()) : "";
    }
    // A picture tap is a save point.
    void TapPicture() {
        ASSERT_TRUE(runner.Tap(kPicture));
        runner.Frames(1);
    }
};

TEST_F(SaveNoticeTest, AFullDiskShowsUntilASaveGoesThroughAndNothingIsLost) {
    Play(kAnimals);
    EXPECT_FALSE(Active(kNotice));

    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::Full);
    TapPicture();
    ASSERT_TRUE(Active(kNotice));
    EXPECT_NE(Message().find("Free some storage space"), std::string::npos) << Message();
    TapPicture();
    const size_t holes = CategoryNamed(kAnimals)->GetCurrentLevel()->Points.size();
    ASSERT_EQ(holes, 2u);

    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::None);
    TapPicture();
    EXPECT_FALSE(Active(kNotice));
    // The save that went through carries every hole of the run, the ones made while the disk was full too.
    EXPECT_EQ(SavedState().AllCategories[0]->GetCurrentLevel()->Points.size(), 3u);
}

TEST_F(SaveNoticeTest, ClosingKeepsItClosedForThatCauseOnly) {
    Play(kAnimals);
    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::Other);
    TapPicture();
    ASSERT_TRUE(Active(kNotice));
    EXPECT_NE(Message().find("Saving failed"), std::string::npos) << Message();
    ASSERT_TRUE(runner.Tap(kClose));
    runner.Frames(1);
    EXPECT_FALSE(Active(kNotice));
    TapPicture();
    EXPECT_FALSE(Active(kNotice));

    // Another cause is news.
    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::ReadOnly);
    TapPicture();
    ASSERT_TRUE(Active(kNotice));
    EXPECT_NE(Message().find("Check the storage permissions"), std::string::npos) << Message();

    // So is the same cause again after saving worked in between, on the next screen too.
    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::None);
    TapPicture();
    EXPECT_FALSE(Active(kNotice));
    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::Other);
    runner.LoadScene("TestPlay");
    runner.Frames(2);
    TapPicture();
    EXPECT_TRUE(Active(kNotice));
}

TEST_F(SaveNoticeTest, SpeaksThePlayersLanguageAndFollowsAChange) {
    Play(kAnimals);
    engine::SettingsDatabase::InjectWriteFailureForTesting(Fault::Full);
    TapPicture();
    ASSERT_TRUE(Active(kNotice));
    LocalizationManager::Localization(u"Russian");
    runner.Frames(1);
    EXPECT_NE(Message().find("Освободите место"), std::string::npos) << Message();
}

// A second copy of the game on the same data folder says so from its first screen and saves nothing.
TEST_F(SaveNoticeTest, ASecondCopyOnTheSameFolderSaysSoAndSavesNothing) {
    engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, kAnimals);
    Save();
    const std::string firstCopysSave = engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA);
    auto second = engine::SettingsStore::Open(runner.dataDir());
    engine::PlayerPrefs::Use(second);
    second->SetString(ConstantsManager::LOCALIZATION_KEY, "English");
    second->SetString(ConstantsManager::PP_CURRENT_CATEGORY, kAnimals);
    runner.LoadScene("TestPlay");
    runner.Frames(2);
    EXPECT_TRUE(Active(kNotice));
    EXPECT_NE(Message().find("Another copy of the game is running"), std::string::npos) << Message();
    TapPicture();
    EXPECT_EQ(second->Problem(), engine::SettingsStore::WriteProblem::InUse);
    EXPECT_EQ(runner.settings().GetString(ConstantsManager::PP_GAME_DATA), firstCopysSave);
}

} // namespace
} // namespace level_test
