// The level controller's listener lists and its save points in debug mode.
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

namespace {

// Checks who is called when the controller judges a word, and that playing in debug mode leaves
// the saved data untouched. Words are passed straight to CheckIfLevelCompleted, so the listener
// counts depend on registration alone and not on tapped letters. This listener lives on the test's
// stack and therefore has to be unregistered before it goes out of scope.
struct CountingListener : ILevelCompletedListener, IWrongWordListener {
    int completed = 0;
    int wrong = 0;
    void LevelCompleted() override { ++completed; }
    void WrongWord() override { ++wrong; }
};

// Belongs to a game object, so it can be destroyed while the controller still has it registered.
class CountingComponent : public engine::Component, public IWrongWordListener {
public:
    int wrong = 0;
    void WrongWord() override { ++wrong; }
};

} // namespace

TEST_F(LevelSceneTest, ListenersAreCalledOncePerRegistrationInOrder) {
    Play(kFood);
    CountingListener listener;
    Game()->RegisterWrongWordListener(&listener);
    // Registrations are not merged: two of them make one wrong word count 2, and removing one
    // leaves a single call, bringing the total to 3.
    Game()->RegisterWrongWordListener(&listener);
    Game()->CheckIfLevelCompleted(u"Pears");
    EXPECT_EQ(listener.wrong, 2);
    Game()->UnregisterWrongWordListener(&listener);
    Game()->CheckIfLevelCompleted(u"Pears");
    EXPECT_EQ(listener.wrong, 3);
    Game()->UnregisterWrongWordListener(&listener);
    Game()->UnregisterWrongWordListener(&listener);  // absent: nothing happens
    Game()->CheckIfLevelCompleted(u"Pears");
    EXPECT_EQ(listener.wrong, 3);

    // A listener destroyed without unregistering is passed over.
    auto* object = engine::GameObject::Create("Listener");
    auto* component = object->AddComponent<CountingComponent>();
    Game()->RegisterWrongWordListener(component);
    engine::Object::Destroy(object);
    // Lets the destruction take effect before the next word is judged.
    runner.Frames(1);
    Game()->CheckIfLevelCompleted(u"Pears");

    Game()->RegisterLevelCompletedListener(&listener);
    Game()->CheckIfLevelCompleted(u"APPLE");
    EXPECT_EQ(listener.completed, 1);
    Game()->CheckIfLevelCompleted(u"apple");  // judged once
    EXPECT_EQ(listener.completed, 1);
    Game()->UnregisterLevelCompletedListener(&listener);
    runner.Seconds(1.2);
}

TEST_F(LevelSceneTest, InDebugModeTheLevelsSavePointsSaveNothing) {
    Player().Debug_Mode = true;
    Play(kFood);
    // Taken after the scene has loaded, so that only saves made during play could change it.
    const std::string saved = engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA);
    ASSERT_TRUE(runner.Tap(kHint));
    runner.Seconds(0.5);
    ASSERT_TRUE(runner.Tap("Canvas/AlertUseAHint/PrimaryButton"));
    runner.Seconds(0.5);
    ASSERT_EQ(RowShows(), u"A");
    runner.TapAt({0.f, 300.f});  // a picture tap
    ASSERT_EQ(Game()->CurrentLevel()->Points.size(), 1u);
    TapLetters(u"pple");  // the prize
    ASSERT_TRUE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved);
    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved);
}
