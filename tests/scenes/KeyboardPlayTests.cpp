// Keyboard play on the game's own scenes: the focus goes to what a finger could tap, Enter taps it
// through the routing, Escape closes the top pop-up or goes back and does nothing in the tutorial.
#include <string>
#include <vector>

#include "app/KeyboardPlay.h"
#include "engine/ui/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/KeyboardFocus.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/shell/AccessSettings.h"
#include "app/ObjectPaths.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

const std::string kSettingsCard = Popup("SettingsPanelForCategoriesScreen");
const std::string kLanguageRow = kSettingsCard + "/LanguageBlock/BlockWithOneLanguage";
const std::string kLanguageList = kSettingsCard + "/LanguageBlock/LanguageList";
constexpr const char* kLevelBack = "Canvas/Screen/TopBar/BackButton";
constexpr const char* kHint = "Canvas/Screen/BottomBar/HintButton";

class KeyboardPlayTest : public CategorySelectionSceneTest {
protected:
    static std::string Focus() {
        const engine::GameObject* o = engine::KeyboardFocus::Focused();
        return o ? ObjectPaths::PathOf(*o) : std::string{};
    }
    // Tab until the focus is on `path`; false when a whole round never reaches it.
    static bool TabTo(const std::string& path) {
        const size_t round = engine::KeyboardFocus::Targets().size();
        for (size_t i = 0; i <= round; ++i) {
            if (Focus() == path) return true;
            KeyboardPlay::Key("Tab");
        }
        return Focus() == path;
    }
    static std::vector<std::string> TargetPaths() {
        std::vector<std::string> paths;
        for (const engine::GameObject* o : engine::KeyboardFocus::Targets()) paths.push_back(ObjectPaths::PathOf(*o));
        return paths;
    }
    bool ListShown() const {
        return At(kLanguageList)->GetComponent<engine::Animator>()->GetBool(BlockWithManyLanguagesCntrl::SHOW_FLAG);
    }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
};

// From the hub's top bar into the settings by keys alone; while the card is up nothing behind it
// takes the focus; Escape closes an open language list first, then the card.
TEST_F(KeyboardPlayTest, APopUpHoldsTheFocusAndEscapeClosesTheTopmostThing) {
    Enter();
    EXPECT_TRUE(KeyboardPlay::Key("Tab"));
    EXPECT_EQ(Focus(), kSettings);
    const std::vector<std::string> hub = TargetPaths();
    ASSERT_GE(hub.size(), 5u);
    EXPECT_EQ(hub[0], kSettings);
    EXPECT_EQ(hub[1], kPlus);
    EXPECT_EQ(hub[2], OpenedTile(0));

    EXPECT_TRUE(KeyboardPlay::Key("Return"));
    runner.Seconds(0.6);
    ASSERT_FLOAT_EQ(Y(kSettingsCard), 0.f);
    const std::vector<std::string> card = TargetPaths();
    ASSERT_FALSE(card.empty());
    for (const std::string& path : card) EXPECT_EQ(path.rfind(kSettingsCard, 0), 0u) << path;

    ASSERT_TRUE(TabTo(kLanguageRow));
    EXPECT_TRUE(KeyboardPlay::Key("Space"));
    runner.Seconds(0.3);
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(KeyboardPlay::Key("Escape"));
    runner.Seconds(0.3);
    EXPECT_FALSE(ListShown());
    EXPECT_FLOAT_EQ(Y(kSettingsCard), 0.f);

    EXPECT_TRUE(KeyboardPlay::Key("Escape"));
    runner.Seconds(0.6);
    EXPECT_LT(Y(kSettingsCard), -1000.f);
    EXPECT_FALSE(Active(kFade));
    // Nothing more to close, and the hub has no way back.
    EXPECT_FALSE(KeyboardPlay::Key("Escape"));
    EXPECT_EQ(Scene(), ConstantsManager::START_SCENE);
}

// Escape is the back button: out of a category's details, and out of a level, solved or not.
TEST_F(KeyboardPlayTest, EscapeGoesBackFromTheDetailsAndFromALevelAlsoWhenSolved) {
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.6);
    ASSERT_TRUE(Active(kBack));
    EXPECT_TRUE(KeyboardPlay::Key("Escape"));
    runner.Seconds(0.6);
    EXPECT_FALSE(Active(kBack));
    EXPECT_TRUE(Active(kSettings));

    for (const bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "in play");
        ASSERT_TRUE(runner.Tap(OpenedTile(1)));
        runner.Seconds(0.6);
        ASSERT_TRUE(runner.Tap(kStart));
        runner.Frames(2);
        ASSERT_EQ(Scene(), "TestPlay");
        if (solved) {
            SolveLevel();
            runner.Seconds(1.5);
        }
        EXPECT_TRUE(KeyboardPlay::Key("Escape"));
        runner.Frames(3);
        EXPECT_EQ(Scene(), ConstantsManager::START_SCENE);
        runner.Frames(2);
    }
}

// A level pop-up over the pool: Escape closes it and leaves the level.
TEST_F(KeyboardPlayTest, EscapeClosesALevelPopUpBeforeItLeavesTheLevel) {
    Player().Coins = 0;
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kStart));
    runner.Frames(2);
    ASSERT_TRUE(TabTo(kHint));
    EXPECT_TRUE(KeyboardPlay::Key("Return"));
    runner.Seconds(0.6);
    ASSERT_TRUE(Active("Canvas/FadePanel"));
    EXPECT_TRUE(KeyboardPlay::Key("Escape"));
    runner.Seconds(0.6);
    EXPECT_FALSE(Active("Canvas/FadePanel"));
    EXPECT_EQ(Scene(), "TestPlay");
    EXPECT_TRUE(KeyboardPlay::Key("Escape"));
    runner.Frames(3);
    EXPECT_EQ(Scene(), ConstantsManager::START_SCENE);
}

// The first start to the end of the tutorial by Tab and Enter alone: at each step the focus finds
// only what the tutorial lets through, and Escape does nothing all the way; with reduced motion the
// steps follow each other just the same.
class KeyboardTutorialTest : public KeyboardPlayTest, public ::testing::WithParamInterface<bool> {
protected:
    ~KeyboardTutorialTest() override { engine::Tweens::SetReducedMotion(false); }
};

TEST_P(KeyboardTutorialTest, TheTutorialPlaysByKeysAloneAndEscapeDoesNothingThere) {
    if (GetParam()) engine::PlayerPrefs::SetInt(AccessSettings::REDUCED_MOTION_KEY, AccessSettings::ON);
    FirstStart();
    Enter();
    ASSERT_EQ(engine::Tweens::ReducedMotion(), GetParam());
    runner.Seconds(1.0);
    EXPECT_EQ(TargetPaths(), (std::vector<std::string>{kPlay}));
    EXPECT_FALSE(KeyboardPlay::Key("Escape"));
    KeyboardPlay::Key("Tab");
    EXPECT_TRUE(KeyboardPlay::Key("Return"));
    runner.Seconds(2.0);
    // The first step: only the Animals tile; the fade panel holds back the rest.
    EXPECT_EQ(TargetPaths(), (std::vector<std::string>{OpenedTile(0)}));
    for (int step = 0; step < 9 && !Player().isTutorialModeDone; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int before = engine::PlayerPrefs::GetInt(ConstantsManager::KEY_FOR_TUTORIAL);
        EXPECT_FALSE(KeyboardPlay::Key("Escape"));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantsManager::KEY_FOR_TUTORIAL), before);
        ASSERT_EQ(TargetPaths().size(), 1u) << ::testing::PrintToString(TargetPaths());
        KeyboardPlay::Key("Tab");
        EXPECT_TRUE(KeyboardPlay::Key("Return")) << Focus();
        runner.Seconds(1.7);
    }
    EXPECT_TRUE(Player().isTutorialModeDone);
    runner.Seconds(2.0);
    EXPECT_TRUE(KeyboardPlay::Key("Tab"));
    EXPECT_EQ(Focus(), kSettings);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMotion, KeyboardTutorialTest, ::testing::Bool());

TEST_F(KeyboardPlayTest, EnterOnAPoolSlotPutsItsLetterIntoTheRow) {
    Enter();
    ASSERT_TRUE(runner.Tap(OpenedTile(1)));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kStart));
    runner.Frames(2);
    std::string slot;
    for (const std::string& path : TargetPaths())
        if (slot.empty() && path.find("/Pool/Slot") != std::string::npos) slot = path;
    ASSERT_TRUE(TabTo(slot));
    const std::u16string letter(1, At(slot)->GetComponent<LetterInPool>()->CurrentLetter()->Character);
    EXPECT_TRUE(KeyboardPlay::Key("Enter"));
    runner.Frames(2);
    EXPECT_EQ(At("Canvas/Screen/AnswerRow/Cell0/Letter")->GetComponent<engine::Text>()->text(), letter);
    EXPECT_TRUE(KeyboardPlay::Key("Backspace"));
    EXPECT_EQ(At("Canvas/Screen/AnswerRow/Cell0/Letter")->GetComponent<engine::Text>()->text(), u"");
    EXPECT_FALSE(KeyboardPlay::Key("F13"));
}

} // namespace
