// Taps on anything but the one allowed target of each tutorial step do nothing; so do the second
// tap of a double tap and taps while the cursor moves on to the next target.
#include "engine/ui/TapRouter.h"
#include "game/categories/DialogWindow.h"
#include "tests/scenes/TutorialLayerFixture.h"

using namespace tutorial_test;

namespace {

constexpr int kPictureStep = static_cast<int>(ConstantsManager::StepsTutorial::CLICK_ON_IMAGE);
constexpr int kLetterStep = static_cast<int>(ConstantsManager::StepsTutorial::CLICK_ON_LETTER_IN_POOL);
constexpr int kCompleted = static_cast<int>(ConstantsManager::StepsTutorial::COMPLETED);

// Where a stray finger lands: an object's centre, or a point of the canvas.
struct Stray {
    std::string path = {};
    engine::Vec2 point{};
};

// A point beside the pool, where the layer shows only its background.
constexpr engine::Vec2 kBesideThePool{480.f, -600.f};

} // namespace

class TutorialStrayTapTest : public TutorialTest {
public:
    // Taps each stray place; true when none of them ran a handler. The fade panel of the category
    // step takes taps and has nothing bound: `fadeTakes` lets it.
    bool NoneTakes(const std::vector<Stray>& strays, bool fadeTakes = false) {
        bool none = true;
        for (const Stray& stray : strays) {
            engine::GameObject* target = stray.path.empty() ? nullptr : At(stray.path);
            const auto result = stray.path.empty() ? engine::TapRouter::TapAt(stray.point)
                                                   : engine::TapRouter::TapObject(target);
            if (result.delivered && !(fadeTakes && result.handler == Controller()->FadePanelMain.get())) {
                ADD_FAILURE() << "a tap at " << (stray.path.empty() ? "a point" : stray.path) << " reached "
                              << (result.handler ? result.handler->Path() : "?");
                none = false;
            }
            runner.Frames(1);
        }
        return none;
    }
};

TEST_F(TutorialStrayTapTest, InEveryStepOnlyTheOneTargetTakesATap) {
    engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_CURRENT_CATEGORY);
    ToCategoryStep();
    // The category step: the dimmed lists and buttons.
    EXPECT_TRUE(NoneTakes({{LockedTile(3)}, {kSettings}, {kPlus}, {kBalance}, {"", {400.f, 330.f}}}, true));
    EXPECT_FALSE(Controller()->TutorialCanvas->activeSelf());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConstantsManager::PP_CURRENT_CATEGORY));
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    runner.Seconds(0.7);
    // The picture step: the pool's first button is on, but out of reach.
    EXPECT_TRUE(NoneTakes({{Slot(0)}, {Slot(1)}, {kSkip}, {kCell0}, {"", kBesideThePool}, {kLayer + "/CaptionCard"}}));
    EXPECT_EQ(Key(), kPictureStep);
    EXPECT_EQ(OpenedHoles(), 0u);
    EXPECT_TRUE(At(Slot(0))->GetComponent<LetterInPool>()->CurrentLetter());
    EXPECT_EQ(RowWord(), u"");
    EXPECT_EQ(events.size(), 1u);

    PassPictureStep();
    ASSERT_TRUE(runner.Tap(Slot(0)));
    runner.Seconds(0.7);
    // The letter step, one letter placed: the picture, the letters out of turn, the placed
    // letter's cell and the button that ends the tutorial.
    const size_t sent = events.size();
    EXPECT_TRUE(NoneTakes({{kCover}, {PointPath(0)}, {Slot(0)}, {Slot(2)}, {Slot(5)}, {kCell0}, {kSkip},
                           {"", kBesideThePool}}));
    EXPECT_EQ(Key(), kLetterStep);
    EXPECT_EQ(RowWord(), u"C");
    EXPECT_EQ(OpenedHoles(), static_cast<size_t>(kPoints));
    EXPECT_EQ(Tutorial()->LettersLeft()->size(), 2u);
    EXPECT_EQ(events.size(), sent);

    ASSERT_TRUE(runner.Tap(Slot(1)));
    runner.Seconds(0.7);
    ASSERT_TRUE(runner.Tap(Slot(2)));
    runner.Seconds(1.6);
    // The finish: all but the button that ends it.
    EXPECT_TRUE(NoneTakes({{kCover}, {kCell0}, {"", kBesideThePool}, {"", {0.f, -400.f}}}));
    EXPECT_EQ(Key(), kCompleted);
    EXPECT_TRUE(Controller()->TutorialCanvas->activeSelf());
    EXPECT_FALSE(Player().isTutorialModeDone);
    ASSERT_TRUE(runner.Tap(kSkip));
    EXPECT_TRUE(Player().isTutorialModeDone);
}

TEST_F(TutorialStrayTapTest, ADoubleTapCountsOnceAndNothingTakesATapWhileTheCursorMovesOn) {
    // Enough locked categories for a second row of tiles, behind the button that ends the tutorial.
    for (int id : {5, 6, 7, 8}) {
        auto copy = std::make_shared<Category>(*CategoryNamed("Города"));
        copy->Id = id;
        Data().AllCategories.push_back(copy);
    }
    ToCategoryStep();
    // Both taps of a double tap on the tile, in one frame and a frame apart: the second lands on
    // the tutorial picture while the cursor glides to its first point.
    engine::GameObject* tile = At(OpenedTile(0));
    const engine::Vec2 onTile = engine::TapRouter::CentreOf(tile);
    EXPECT_TRUE(engine::TapRouter::TapObject(tile).delivered);
    EXPECT_FALSE(engine::TapRouter::TapAt(onTile).delivered);
    runner.Frames(1);
    EXPECT_FALSE(engine::TapRouter::TapAt(onTile).delivered);
    EXPECT_EQ(events, (std::vector<std::string>{ConstantsManager::TutorialStepOne}));
    EXPECT_TRUE(Tutorial()->HoldingTaps());
    runner.Seconds(0.7);
    EXPECT_FALSE(Tutorial()->HoldingTaps());
    EXPECT_EQ(OpenedHoles(), 0u);

    // A double tap on the picture opens one hole; the next point takes no tap until the cursor is there.
    ASSERT_TRUE(TapPoint(0));
    EXPECT_FALSE(TapPoint(0));
    runner.Frames(1);
    EXPECT_FALSE(TapPoint(1));
    runner.Seconds(0.3);
    EXPECT_FALSE(TapPoint(1));
    EXPECT_EQ(OpenedHoles(), 1u);
    runner.Seconds(0.4);
    ASSERT_TRUE(TapPoint(1));
    runner.Seconds(0.7);
    ASSERT_TRUE(TapPoint(2));
    EXPECT_EQ(Key(), kLetterStep);
    // The cursor is on its way from the picture to the first letter.
    EXPECT_TRUE(NoneTakes({{Slot(0)}}));
    runner.Seconds(0.7);

    // A double tap on a letter places one letter, and the next letter waits for the cursor.
    const std::string slot0 = Slot(0);
    EXPECT_TRUE(engine::TapRouter::TapObject(At(slot0)).delivered);
    EXPECT_FALSE(engine::TapRouter::TapObject(At(slot0)).delivered);
    runner.Frames(1);
    EXPECT_FALSE(engine::TapRouter::TapObject(At(slot0)).delivered);
    EXPECT_EQ(EnabledButton(), 1);
    runner.Seconds(0.2);
    EXPECT_TRUE(NoneTakes({{Slot(1)}, {Slot(2)}}));
    EXPECT_EQ(RowWord(), u"C");
    runner.Seconds(0.5);
    EXPECT_LT(CursorDistanceTo(Slot(1) + "/EmptyObjectLetterPool"), 0.5);
    ASSERT_TRUE(runner.Tap(Slot(1)));
    runner.Seconds(0.7);
    ASSERT_TRUE(runner.Tap(Slot(2)));
    EXPECT_EQ(RowWord(), u"Cat");

    // The button that ends the tutorial takes its tap once the cursor has come to it.
    EXPECT_TRUE(Tutorial()->SkipButton->interactable());
    EXPECT_TRUE(NoneTakes({{kSkip}}));
    runner.Seconds(1.2);
    EXPECT_TRUE(NoneTakes({{kSkip}}));
    EXPECT_FALSE(Player().isTutorialModeDone);
    runner.Seconds(0.4);
    // A double tap on it: the second tap, where a locked tile lies behind, reaches nothing.
    const engine::Vec2 onSkip = engine::TapRouter::CentreOf(At(kSkip));
    ASSERT_TRUE(runner.Tap(kSkip));
    EXPECT_TRUE(Player().isTutorialModeDone);
    EXPECT_FALSE(engine::TapRouter::TapAt(onSkip).delivered);
    runner.Seconds(0.2);
    EXPECT_FALSE(engine::TapRouter::TapAt(onSkip).delivered);
    EXPECT_FALSE(Controller()->OfferDialog()->CurrentCategory());
    // Then the hub takes taps again there.
    runner.Seconds(0.3);
    const auto later = engine::TapRouter::TapAt(onSkip);
    EXPECT_TRUE(later.delivered && later.handler && later.handler->name().starts_with("Category"))
        << (later.hit ? later.hit->Path() : "nothing");
}

TEST_F(TutorialTest, ALetterReachingTheRowBeforeTheLetterStepDoesNotEndTheTutorial) {
    ToPictureStep();
    // As a pool tap would hand it over, were the pool not out of reach in the picture step.
    const auto letter = At(Slot(0))->GetComponent<LetterInPool>()->CurrentLetter();
    ASSERT_TRUE(letter);
    At(Slot(0))->GetComponent<LetterInPool>()->CurrentLetter(nullptr);
    TutorialLevel()->ClickOnLetter(letter, GameController::CLICK_WAS_IN_POOL);
    runner.Seconds(0.7);
    EXPECT_EQ(Key(), kPictureStep);
    EXPECT_FALSE(Tutorial()->LettersLeft().has_value());
    PassPictureStep();
    EXPECT_EQ(Key(), kLetterStep);
}
