// The loading scene: the bar and the percentage follow the load of the category-selection scene,
// the logo fades after 2 s when the load takes that long, and the new scene replaces this one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/shell/ProgressScene.h"
#include "game/shell/ScenesManager.h"
#include "game/shell/scenes/LoadingScene.h"
#include "support/StarterData.h"

namespace {

constexpr const char* kMarker = "CategorySelectionMarker";

// Fixture over a headless runner with two scenes: the real loading scene at build index 0 and a
// minimal category-selection scene at index 1. Tests call Start() to begin a load and then read
// the widgets through the helpers.
class LoadingSceneTest : public ::testing::Test {
protected:
    // Options() is evaluated before the runner is built, so the language override is already in
    // place when the engine starts. The log is cleared last, so that later checks see only what
    // the scenes themselves report.
    LoadingSceneTest() : runner(Options()) {
        test_support::UseStarterData();
        engine::Log::Clear();
    }
    // The override is static state that outlives the fixture, so it would carry over into the next
    // test.
    ~LoadingSceneTest() override { engine::DeviceInfo::ResetOverrides(); }
    static engine::HeadlessRunner::Options Options() {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        o.registerScenes = [] {
            engine::SceneManager::Register("Loading", 0, BuildLoadingScene);
            engine::SceneManager::Register(ConstantsManager::START_SCENE, 1, [] {
                engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
                // The marker exists only if this builder has run, which proves that the scene was
                // really built and not just named active.
                engine::GameObject::Create(kMarker);
            });
        };
        return o;
    }
    // The load takes `frames` frames to reach 0.9.
    void Start(int frames) {
        // The frame count has to be set before the scene is loaded, because the loading scene
        // starts its own load from there.
        runner.engine().SetAsyncLoadFrames(frames);
        runner.LoadScene("Loading");
    }
    // Below the canvas, switched off or not.
    static engine::GameObject* Below(const char* path) {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        // GameObject::Find does not return a switched-off object, so only the canvas is looked up
        // that way. The rest of the path goes through the transform, which reaches hidden children
        // too.
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    std::string Percent() const {
        engine::GameObject* text = Below("CurrentProgress/LoadingText");
        // A missing label gives a text that no percentage can equal, so the test fails readably
        // instead of dereferencing null.
        return text ? engine::Utf16To8(text->GetComponent<engine::Text>()->text()) : "<missing>";
    }
    float BarSize() const {
        engine::GameObject* bar = Below("CurrentProgress/Bar");
        return bar ? bar->GetComponent<engine::Bar>()->size() : -1.f;
    }
    float LogoAlpha() const {
        engine::GameObject* logo = engine::GameObject::Find("Canvas/Logo");
        // A faded logo has alpha 0, so -1 keeps a missing logo from passing for a faded one.
        return logo ? logo->GetComponent<engine::Image>()->alpha() : -1.f;
    }
    engine::HeadlessRunner runner;
};

TEST(ProgressSceneText, IsTheNearestWholePercentOfTheProgressOverNineTenths) {
    struct Case {
        float progress;
        const char* text;
    };
    // The text is progress / 0.9 in percent, rounded: 0.3 gives 33.3 and so "33%". Nothing is
    // clamped, so 1.0 gives "111%".
    for (const Case c : {Case{0.f, "0%"}, Case{0.45f, "50%"}, Case{0.9f, "100%"}, Case{0.3f, "33%"},
                         Case{0.1f, "11%"}, Case{1.f, "111%"}})
        EXPECT_EQ(engine::Utf16To8(ProgressScene::PercentText(c.progress)), c.text) << c.progress;
}

TEST_F(LoadingSceneTest, TheBarFollowsTheLoadAndTheLogoFadesWhenItTakesLong) {
    Start(300);
    ASSERT_TRUE(engine::GameObject::Find("Canvas/Logo"));
    // The progress group stays hidden until the logo has faded, yet its bar and text are already
    // updated, which the loop below reads through Below().
    EXPECT_FALSE(engine::GameObject::Find("Canvas/CurrentProgress"));
    float last = 0.f;
    for (int i = 0; i < 5; ++i) {
        runner.Frames(20);
        EXPECT_GT(BarSize(), last);
        last = BarSize();
        // The label must agree with the bar at each sample: a size of 0.25 has to read "25%".
        const long percent = std::lround(BarSize() * 100.f);
        EXPECT_EQ(Percent(), std::to_string(percent) + "%");
    }
    // Runs only what is left up to 2 s, plus 0.05 s, so the fade has begun but is not over.
    runner.Seconds(2.0 - runner.engine().time() + 0.05);
    EXPECT_LT(LogoAlpha(), 1.f);
    EXPECT_FALSE(engine::GameObject::Find("Canvas/CurrentProgress"));
    runner.Seconds(1.0);
    EXPECT_FLOAT_EQ(LogoAlpha(), 0.f);
    EXPECT_TRUE(engine::GameObject::Find("Canvas/CurrentProgress"));
    runner.Seconds(3.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_TRUE(engine::GameObject::Find(kMarker));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(LoadingSceneTest, AQuickLoadReplacesTheSceneBeforeTheLogoFades) {
    Start(5);
    runner.Seconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    EXPECT_FALSE(engine::GameObject::Find("Canvas/Logo"));
}

} // namespace

namespace {

TEST_F(LoadingSceneTest, TheScenesManagerShowsItsScreenAndSliderWhileItLoads) {
    engine::SceneManager::Register("Menu", 3, [] {
        engine::GameObject* holder = engine::GameObject::Create("ScenesManager");
        auto* manager = holder->AddComponent<ScenesManager>();
        engine::GameObject* screen = engine::GameObject::Create("LoadingScreen");
        manager->LoadingScreen = screen;
        engine::GameObject* slider = engine::GameObject::Create("Slider", screen->transform());
        manager->Slider = slider->AddComponent<engine::Bar>();
        manager->ProgressText = engine::GameObject::Create("Text", screen->transform())->AddComponent<engine::Text>();
        screen->SetActive(false);
    });
    runner.LoadScene("Menu");
    // Set after the menu has loaded and before LoadLevel, so it applies to the load under test.
    // LoadLevel(1) then goes by build index to the category-selection scene.
    runner.engine().SetAsyncLoadFrames(60);
    ScenesManager::I()->LoadLevel(1);
    runner.Frames(30);
    // The menu switched this screen off, so finding it shows that the manager has switched it on.
    engine::GameObject* screen = engine::GameObject::Find("LoadingScreen");
    ASSERT_TRUE(screen);
    const float value = ScenesManager::I()->Slider->value();
    // Thirty of sixty frames is about half way. The wide bounds leave room for a frame more or
    // less.
    EXPECT_GT(value, 0.3f);
    EXPECT_LT(value, 0.7f);
    // This text is the slider value rounded to a whole number, not a percentage: 0.45 reads "0"
    // and 0.5 reads "1".
    EXPECT_EQ(engine::Utf16To8(ScenesManager::I()->ProgressText->text()), value >= 0.5f ? "1" : "0");
    runner.Frames(60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
}

} // namespace
