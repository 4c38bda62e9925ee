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

namespace level_test {
namespace {

class SceneWiringTest : public LevelSceneWithoutCategoriesTest {};

TEST_F(SceneWiringTest, EverySceneLoadsWithoutAnErrorLine) {
    engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, kAnimals);
    Save();
    int loaded = 0;
    for (const std::string& name : {std::string("Loading"), std::string(ConstantsManager::START_SCENE),
                                   std::string(GameController::LEVEL_SCENE)}) {
        if (runner.engine().BuildIndexOf(name) < 0) continue;
        engine::Log::Clear();
        runner.LoadScene(name);
        runner.Seconds(1.0);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, name);
        EXPECT_TRUE(engine::Log::ErrorLines().empty())
            << name << ": " << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().front());
        ++loaded;
    }
    EXPECT_GE(loaded, 1);
}

TEST_F(SceneWiringTest, AnUnwiredControllerNamesEachMissingFieldOnce) {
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
