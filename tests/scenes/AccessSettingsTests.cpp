// The accessibility settings on the game's own scenes: the settings pop-up's switches store and
// apply them, every scene is built with them, high-contrast tiles, a wrong word that never shows
// by colour alone, and reduced motion that keeps every end state and completion action.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/level/Hint.h"
#include "game/level/ImageManager.h"
#include "game/shell/AccessSettings.h"
#include "game/shell/AccessSwitch.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"
#include "tests/scenes/LevelSceneFixture.h"

namespace {

const std::string kSettingsCard = hub_scene_test::Popup("SettingsPanelForCategoriesScreen");

// WCAG's relative luminance and contrast ratio.
double Luminance(double r, double g, double b) {
    const auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
// The luminance of a sprite's middle pixel, over white where it is see-through.
double MiddleLuminance(const engine::Sprite& sprite) {
    const engine::Bitmap& b = *sprite.bitmap();
    const size_t i = (static_cast<size_t>(b.height / 2) * static_cast<size_t>(b.width) + static_cast<size_t>(b.width / 2)) * 4;
    const double a = b.rgba[i + 3] / 255.0;
    const auto over = [&](size_t k) { return b.rgba[i + k] / 255.0 * a + (1.0 - a); };
    return Luminance(over(0), over(1), over(2));
}

// The engine's switches are class-wide: later tests get them back at rest.
void ResetEngineSwitches() {
    engine::Text::SetScale(1.f);
    engine::Tweens::SetReducedMotion(false);
}

class AccessHubTest : public hub_scene_test::CategorySelectionSceneTest {
protected:
    ~AccessHubTest() override { ResetEngineSwitches(); }
};

// Each switch flips its setting, stores it as 1 or -1, applies it at once and shows it.
TEST_F(AccessHubTest, TheSettingsSwitchesStoreApplyAndShowTheirSettings) {
    struct Row {
        const char* name;
        const char* key;
        bool (*applied)();
    };
    const Row rows[] = {
        {"LargeTextSwitch", AccessSettings::LARGE_TEXT_KEY, [] { return engine::Text::Scale() > 1.f; }},
        {"ReducedMotionSwitch", AccessSettings::REDUCED_MOTION_KEY, [] { return engine::Tweens::ReducedMotion(); }},
        {"HighContrastSwitch", AccessSettings::HIGH_CONTRAST_KEY, [] { return AccessSettings::HighContrast(); }},
    };
    Enter();
    ASSERT_TRUE(runner.Tap(hub_scene_test::kSettings));
    runner.Seconds(0.6);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = kSettingsCard + "/Access/" + row.name;
        ASSERT_TRUE(Active(path));
        auto* animator = At(path)->GetComponent<engine::Animator>();
        EXPECT_FALSE(animator->GetBool(AccessSwitch::kParameter));
        for (const int stored : {AccessSettings::ON, AccessSettings::OFF}) {
            ASSERT_TRUE(runner.Tap(path));
            runner.Seconds(0.3);
            EXPECT_EQ(engine::PlayerPrefs::GetInt(row.key), stored);
            EXPECT_EQ(row.applied(), stored == AccessSettings::ON);
            EXPECT_EQ(animator->GetBool(AccessSwitch::kParameter), stored == AccessSettings::ON);
        }
    }
    // Stored on, a switch shows on when the card is built again.
    engine::PlayerPrefs::SetInt(AccessSettings::LARGE_TEXT_KEY, AccessSettings::ON);
    Enter();
    EXPECT_FLOAT_EQ(engine::Text::Scale(), AccessSettings::LARGE_TEXT_SCALE);
    EXPECT_TRUE(At(kSettingsCard + "/Access/LargeTextSwitch")->GetComponent<engine::Animator>()->GetBool(AccessSwitch::kParameter));
}

// With reduced motion a pop-up stands in place at once and its close still hides the fade panel;
// the details' bar stands at its target as soon as its wait is over.
TEST_F(AccessHubTest, WithReducedMotionPopUpsAndTheBarArriveAtOnceWithTheirEndActions) {
    engine::PlayerPrefs::SetInt(AccessSettings::REDUCED_MOTION_KEY, AccessSettings::ON);
    const auto sport = CategoryNamed(hub_scene_test::kSport);
    ASSERT_GE(sport->Levels.size(), 3u);
    for (size_t i = 0; i < 2; ++i) sport->Levels[i]->IsCompleted = true;
    Enter();
    ASSERT_TRUE(runner.Tap(hub_scene_test::kSettings));
    runner.Frames(2);
    EXPECT_FLOAT_EQ(Y(kSettingsCard), 0.f);
    ASSERT_TRUE(runner.Tap(kSettingsCard + "/SecondaryButton"));
    runner.Frames(2);
    EXPECT_LT(Y(kSettingsCard), -1000.f);
    EXPECT_FALSE(Active(hub_scene_test::kFade));

    ASSERT_TRUE(runner.Tap(hub_scene_test::OpenedTile(1)));
    auto* fill = At(hub_scene_test::kDetails + "/ProgressBar/Fill")->GetComponent<engine::Image>();
    runner.Seconds(0.6);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
    runner.Seconds(0.2);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.02f);
}

} // namespace

namespace level_test {
namespace {

class AccessLevelTest : public LevelSceneTest {
protected:
    ~AccessLevelTest() override { ResetEngineSwitches(); }
    // "Ball" with b, l, l and x in the pool and locked b, a in cells 0 and 1.
    void PlayBall() {
        auto level = CategoryNamed(kSport)->Levels[0];
        level->IsCompleted = false;
        level->LettersInPool.clear();
        int slot = 0;
        for (char16_t c : std::u16string(u"bllx")) level->LettersInPool.push_back(Letter(slot++, -1, c, false));
        level->LettersInWordContainer = {Letter(4, 0, u'b', true), Letter(5, 1, u'a', true)};
        Play(kSport);
    }
    static std::shared_ptr<DisplayingLetter> Letter(int slot, int cell, char16_t c, bool locked) {
        auto l = std::make_shared<DisplayingLetter>(slot, cell, c);
        l->IsLocked = locked;
        return l;
    }
    bool Marked(int i) const { return runner.Find(Cell(i))->GetComponent<CellOfWord>()->HasWrongMark(); }
    float Turn(int i) const { return runner.Find(Cell(i))->transform()->localRotationZ(); }
    const engine::Sprite& CellSprite(int i) const { return *runner.Find(Cell(i))->GetComponent<engine::Image>()->sprite(); }
};

// A wrong word rings every cell as well as reddening its letters, shaking or not, and the rings go
// with the red: with reduced motion the cells never turn and the letters go back sooner.
TEST_F(AccessLevelTest, AWrongWordIsRingedAsWellAsRedWithAndWithoutMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        engine::PlayerPrefs::SetInt(AccessSettings::REDUCED_MOTION_KEY, reduced ? AccessSettings::ON : AccessSettings::OFF);
        PlayBall();
        ASSERT_EQ(RowShows(), u"BA");
        ASSERT_TRUE(runner.Tap(Slot(SlotWith(u'x'))));
        ASSERT_TRUE(runner.Tap(Slot(SlotWith(u'l'))));  // "baxl"
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Marked(i)) << i;
            EXPECT_EQ(runner.Find(Cell(i))->transform()->Find("Letter")->gameObject()->GetComponent<engine::Text>()->color(),
                      CellOfWord::WrongWordTextColor);
        }
        float widest = 0.f;
        for (int f = 0; f < 18; ++f) {  // 0.3 s
            runner.Frames(1);
            widest = std::max(widest, std::abs(Turn(2)));
        }
        EXPECT_EQ(widest == 0.f, reduced);
        EXPECT_EQ(RowShows() == u"BA", reduced);
        runner.Seconds(0.8);
        EXPECT_EQ(RowShows(), u"BA");
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Marked(i)) << i;
        EXPECT_FLOAT_EQ(Turn(2), 0.f);
    }
}

// High-contrast tiles: every state's middle is at least 7:1 against its letter, the states differ
// by their pictures, and the plain look is back when the setting is off.
TEST_F(AccessLevelTest, HighContrastTilesReadAtSevenToOneInEveryState) {
    engine::PlayerPrefs::SetInt(AccessSettings::HIGH_CONTRAST_KEY, AccessSettings::ON);
    PlayBall();
    const double white = Luminance(1, 1, 1);
    EXPECT_GE(Contrast(MiddleLuminance(CellSprite(0)), white), 7.0) << CellSprite(0).name();  // locked
    EXPECT_GE(Contrast(MiddleLuminance(CellSprite(2)), white), 7.0) << CellSprite(2).name();  // empty
    const std::string empty = CellSprite(2).name(), locked = CellSprite(0).name();
    const int l = SlotWith(u'l');
    const engine::Sprite& slot = *runner.Find(Slot(l))->GetComponent<engine::Image>()->sprite();
    EXPECT_GE(Contrast(MiddleLuminance(slot), Luminance(0, 0, 0)), 7.0) << slot.name();
    ASSERT_TRUE(runner.Tap(Slot(l)));
    EXPECT_GE(Contrast(MiddleLuminance(CellSprite(2)), white), 7.0) << CellSprite(2).name();  // a letter
    const std::string letter = CellSprite(2).name();
    ASSERT_TRUE(runner.Tap(Slot(SlotWith(u'l'))));  // "ball"
    ASSERT_TRUE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_GE(Contrast(MiddleLuminance(CellSprite(0)), white), 7.0) << CellSprite(0).name();  // won
    const std::string won = CellSprite(0).name();
    EXPECT_EQ((std::set<std::string>{empty, locked, letter, won}).size(), 4u);

    engine::PlayerPrefs::SetInt(AccessSettings::HIGH_CONTRAST_KEY, AccessSettings::OFF);
    PlayBall();
    EXPECT_EQ(CellSprite(2).name(), "CellEmpty");
}

// The picture's openings: the paid ones carry a coin, the free ones none, so the two kinds differ
// by more than their colour (a used one is a hollow ring).
TEST_F(AccessLevelTest, PaidOpeningsShowACoinBesideTheirColour) {
    PlayBall();
    std::vector<bool> coins;
    const std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
        if (o->GetComponent<Hint>()) coins.push_back(o->transform()->childCount() > 0);
        for (const auto& child : o->children()) walk(child.get());
    };
    walk(runner.Find("Canvas"));
    const int free = Game()->ImageManager->CountSmallClick;
    ASSERT_GT(coins.size(), static_cast<size_t>(free));
    for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i], static_cast<int>(i) >= free) << i;
}

} // namespace
} // namespace level_test
