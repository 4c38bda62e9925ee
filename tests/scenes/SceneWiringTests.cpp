// Every scene of the game wires what its controllers need: loading it leaves no error line. And a
// controller left unwired says which field is missing, once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/level/GameController.h"
#include "scenes/LevelSceneFixture.h"
#include "support/PastTutorial.h"

namespace level_test {
namespace {

// The game's own scene list on the starter data set.
class SceneWiringTest : public ::testing::Test {
protected:
    SceneWiringTest() : runner(Options()) {
        test_support::UseStarterData();
        engine::Log::Clear();
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
    }
    ~SceneWiringTest() override { engine::DeviceInfo::ResetOverrides(); }
    static engine::HeadlessRunner::Options Options() {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        o.registerScenes = [] { RegisterGameScenes(); };
        return o;
    }
    engine::HeadlessRunner runner;
};

// A first start (the initial screen over the hub) and a returning player past the tutorial, who
// also plays a level. Before the tutorial the level is played on the hub's tutorial layer.
TEST_F(SceneWiringTest, EverySceneLoadsWithoutAnErrorLine) {
    for (const bool pastTutorial : {false, true}) {
        if (pastTutorial) test_support::SetUpPastTutorial(kAnimals);
        std::vector<std::string> scenes{kLoadingScene, ConstantsManager::START_SCENE};
        if (pastTutorial) scenes.emplace_back(GameController::LEVEL_SCENE);
        int loaded = 0;
        for (const std::string& name : scenes) {
            if (runner.engine().BuildIndexOf(name) < 0) continue;
            engine::Log::Clear();
            runner.LoadScene(name);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name, name);
            // The loading scene moves on to the category selection by itself.
            runner.Seconds(1.0);
            const std::string settled = name == kLoadingScene ? ConstantsManager::START_SCENE : name;
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name, settled);
            EXPECT_TRUE(engine::Log::ErrorLines().empty())
                << name << ": " << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().front());
            ++loaded;
        }
        EXPECT_EQ(loaded, pastTutorial ? 3 : 2);
    }
}

class UnwiredControllerTest : public LevelSceneWithoutCategoriesTest {};

TEST_F(UnwiredControllerTest, AnUnwiredControllerNamesEachMissingFieldOnce) {
    engine::SceneManager::Register("Bare", 7, [] {
        engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        holder->SetTag("GameControllerGame");
        holder->AddComponent<GameController>();
    });
    engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, kAnimals);
    Save();
    engine::Log::Clear();
    runner.LoadScene("Bare");
    runner.Frames(3);
    int mainImage = 0, fadePanel = 0;
    for (const std::string& line : engine::Log::ErrorLines()) {
        if (line.find("MainImage is not set") != std::string::npos) ++mainImage;
        if (line.find("FadePanel is not set") != std::string::npos) ++fadePanel;
    }
    EXPECT_EQ(mainImage, 1);
    EXPECT_EQ(fadePanel, 1);
}

} // namespace
} // namespace level_test
