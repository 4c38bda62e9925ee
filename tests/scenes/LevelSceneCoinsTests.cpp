// Coins, hints, skipping and the pop-ups of the level scene.
#include <algorithm>

#include "support/LocalAds.h"
#include "engine/ui/Image.h"
#include "game/categories/DialogCntrl.h"
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

namespace {

std::shared_ptr<DisplayingLetter> Letter(int slot, int cell, char16_t c, bool locked = false) {
    auto l = std::make_shared<DisplayingLetter>(slot, cell, c);
    l->IsLocked = locked;
    return l;
}

constexpr const char* kHintPopup = "Canvas/AlertUseAHint";
constexpr const char* kSkipPopup = "Canvas/SkipLevelPanel";
constexpr const char* kPoorPopup = "Canvas/AlertNotEnoughMoney";
constexpr const char* kNoVideoPopup = "Canvas/PopupForInternetConnectionSceneTwo";
constexpr const char* kBankPopup = "Canvas/BankPanelMain";

} // namespace

class LevelCoinsTest : public LevelSceneTest {
protected:
    // "Ball" dealt from a known pool: visible slots 0..5 are slots 2,3,4 / 9,10,11.
    void PlayBall(std::vector<std::shared_ptr<DisplayingLetter>> pool, std::vector<std::shared_ptr<DisplayingLetter>> cells = {}) {
        auto level = CategoryNamed(kSport)->Levels[0];
        level->IsCompleted = false;
        level->LettersInPool = std::move(pool);
        level->LettersInWordContainer = std::move(cells);
        Play(kSport);
    }
    void PlayBall() {
        PlayBall({Letter(0, -1, u'B'), Letter(1, -1, u'a'), Letter(2, -1, u'l'), Letter(3, -1, u'x'),
                  Letter(4, -1, u'l'), Letter(5, -1, u'q')});
    }
    bool Shown(const char* popup) const {
        const auto* object = runner.Find(popup);
        return object && object->transform()->localPosition().y == object->GetComponent<DialogCntrl>()->TargetPositionY;
    }
    bool FadeShown() const { return Active(kFade); }
    int FadeIndex() const { return Game()->FadePanel->transform()->GetSiblingIndex(); }
    // The hint button, then the pop-up's buy button once it has slid in.
    void BuyHint() {
        ASSERT_TRUE(runner.Tap(kHint));
        runner.Seconds(0.5);
        ASSERT_TRUE(runner.Tap(std::string(kHintPopup) + "/PrimaryButton"));
        runner.Seconds(0.5);
    }
    void Skip() {
        ASSERT_TRUE(runner.Tap(kSkip));
        runner.Seconds(0.5);
        ASSERT_TRUE(runner.Tap(std::string(kSkipPopup) + "/PrimaryButton"));
        runner.Seconds(0.5);
    }
    static constexpr int kB = 2, kA = 3, kL1 = 4, kX = 9, kL2 = 10, kQ = 11;
};

TEST_F(LevelCoinsTest, AHintCostsTenCoinsOrOpensTheNotEnoughCoinsPopup) {
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.coins);
        Player().Coins = c.coins;
        PlayBall();
        BuyHint();
        if (c.bought) {
            EXPECT_EQ(Coins(), 0);
            EXPECT_EQ(RowShows(), u"B");
            EXPECT_TRUE(Row()->CellList()[0]->IsLetterLocked());
            EXPECT_EQ(SlotShows(kB), u"");
            // Saved at once, the locked letter in its cell.
            const GameData saved = SavedState();
            EXPECT_EQ(saved.CurrentPlayer->Coins, 0);
            ASSERT_EQ(saved.AllCategories[1]->Levels[0]->LettersInWordContainer.size(), 1u);
            EXPECT_TRUE(saved.AllCategories[1]->Levels[0]->LettersInWordContainer[0]->IsLocked);
            EXPECT_FALSE(Shown(kPoorPopup));
            EXPECT_FALSE(FadeShown());
        } else {
            EXPECT_EQ(Coins(), 9);
            EXPECT_EQ(RowShows(), u"");
            EXPECT_EQ(Game()->LettersInPool().size(), 6u);
            EXPECT_FALSE(Game()->isOperationValid);
            EXPECT_TRUE(Shown(kPoorPopup));
            EXPECT_FALSE(Shown(kHintPopup));
            EXPECT_TRUE(FadeShown());
            EXPECT_EQ(FadeIndex(), 1);
        }
    }
}

TEST_F(LevelCoinsTest, HintsRevealRepeatedLettersFromLeftToRight) {
    SetWord(kSport, 0, u"Anna");
    Player().Coins = 40;
    PlayBall({Letter(0, -1, u'n'), Letter(1, -1, u'A'), Letter(2, -1, u'a'), Letter(3, -1, u'n'),
              Letter(4, -1, u'A'), Letter(5, -1, u'z')});
    // Anna's letters are A n n a: the second A of the pool is a decoy, the lower-case a the word's.
    for (const char16_t* expected : {u"A", u"AN", u"ANN"}) {
        BuyHint();
        EXPECT_EQ(RowShows(), expected);
    }
    EXPECT_FALSE(Game()->CurrentLevel()->IsCompleted);
    BuyHint();
    EXPECT_EQ(RowShows(), u"ANNA");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Row()->CellList()[static_cast<size_t>(i)]->IsLetterLocked());
    // The last hint fills the row, which wins the level with its prize.
    EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_EQ(Coins(), 10);
    EXPECT_FALSE(Game()->HintButton->interactable());
}

TEST_F(LevelCoinsTest, UnlockedLettersGoBackToThePoolBeforeAHint) {
    PlayBall();
    ASSERT_TRUE(runner.Tap(Slot(kA)));
    ASSERT_TRUE(runner.Tap(Slot(kX)));
    ASSERT_EQ(RowShows(), u"AX");
    BuyHint();
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_EQ(SlotShows(kA), u"A");
    EXPECT_EQ(SlotShows(kX), u"X");
    BuyHint();
    ASSERT_TRUE(runner.Tap(Slot(kL1)));
    BuyHint();  // the unlocked l goes back, the hint puts the next word letter after the locked ones
    EXPECT_EQ(RowShows(), u"BAL");
    EXPECT_EQ(Row()->GetLockedLetters().size(), 3u);
    EXPECT_EQ(SlotShows(kL1), u"");
    EXPECT_EQ(SlotShows(kL2), u"L");
}

TEST_F(LevelCoinsTest, AMatchingDecoyEarlierInThePoolIsTheLetterLocked) {
    // The word's own B stands in visible slot 4; a decoy B in visible slot 1 comes first.
    auto decoy = Letter(1, -1, u'B');
    PlayBall({Letter(0, -1, u'l'), decoy, Letter(2, -1, u'a'), Letter(3, -1, u'l'), Letter(4, -1, u'B'),
              Letter(5, -1, u'k')});
    BuyHint();
    EXPECT_EQ(SlotShows(3), u"");   // visible slot 1
    EXPECT_EQ(SlotShows(10), u"B");  // visible slot 4 still shows its letter
    ASSERT_EQ(Game()->LettersInWordContainer().size(), 1u);
    EXPECT_EQ(Game()->LettersInWordContainer()[0]->CellIndexPool, 1);
    // The pool list holds exactly the letters the pool shows.
    const auto shown = Pool()->GetLettersFromVisibleCells();
    size_t shownCount = 0;
    for (const auto& l : shown) {
        if (!l) continue;
        ++shownCount;
        EXPECT_NE(std::find(Game()->LettersInPool().begin(), Game()->LettersInPool().end(), l), Game()->LettersInPool().end());
    }
    EXPECT_EQ(shownCount, Game()->LettersInPool().size());
}

TEST_F(LevelCoinsTest, ASkipAfterAHintFillsTheRestAndPaysNoPrize) {
    Player().Coins = 40;
    PlayBall();
    BuyHint();
    ASSERT_EQ(Coins(), 30);
    ASSERT_TRUE(runner.Tap(Slot(kX)));  // a wrong letter in the row goes back first
    Skip();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Game()->skipLevel);
    EXPECT_EQ(RowShows(), u"BALL");
    EXPECT_EQ(Row()->GetLockedLetters().size(), 1u);
    EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_FALSE(Game()->HideImage->enabled());
    EXPECT_FALSE(Game()->skipLevelTrue->interactable());
    EXPECT_FALSE(FadeShown());
    EXPECT_TRUE(Active(kNextLevel));
    runner.Seconds(1.0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(LevelCoinsTest, ASkipWithoutEnoughCoinsChangesNothing) {
    Player().Coins = 29;
    PlayBall();
    Skip();
    EXPECT_EQ(Coins(), 29);
    EXPECT_EQ(RowShows(), u"");
    EXPECT_FALSE(Game()->skipLevel);
    EXPECT_TRUE(Shown(kPoorPopup));
    EXPECT_FALSE(Shown(kSkipPopup));
    EXPECT_TRUE(FadeShown());
    EXPECT_EQ(FadeIndex(), 1);
    ASSERT_TRUE(runner.TapAt({0.f, 700.f}));  // outside the pop-up
    runner.Seconds(0.5);
    EXPECT_FALSE(Shown(kPoorPopup));
    EXPECT_FALSE(FadeShown());
}

TEST_F(LevelCoinsTest, AHintWithEveryLetterLockedRevealsNothingAndChargesNothing) {
    PlayBall({Letter(3, -1, u'x'), Letter(5, -1, u'q')},
             {Letter(0, 0, u'B', true), Letter(1, 1, u'a', true), Letter(2, 2, u'l', true), Letter(4, 3, u'l', true)});
    const int coins = Coins();
    BuyHint();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(RowShows(), u"BALL");
    Game()->ShowHintIsValidOperation();  // the rewarded-video path
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 4u);
    EXPECT_EQ(Game()->LettersInPool().size(), 2u);
    EXPECT_FALSE(Game()->CurrentLevel()->IsCompleted);
}

TEST_F(LevelCoinsTest, TheFadePanelLiesUnderThePopupItServesAndClosesIt) {
    struct Case {
        const char* button;
        const char* popup;
        int fadeIndex;
    };
    const std::vector<Case> cases{{kHint, kHintPopup, 3}, {kSkip, kSkipPopup, 1}, {kCoins, kBankPopup, 3}};
    PlayBall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        ASSERT_TRUE(runner.Tap(c.button));
        runner.Seconds(0.5);
        EXPECT_TRUE(Shown(c.popup));
        EXPECT_TRUE(FadeShown());
        EXPECT_EQ(FadeIndex(), c.fadeIndex);
        EXPECT_LT(FadeIndex(), runner.Find(c.popup)->transform()->GetSiblingIndex());
        EXPECT_EQ(Game()->FadePanel->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
        // A tap on the dimmed screen reaches the fade panel, not the letter below it.
        ASSERT_TRUE(runner.Tap(Slot(kA)));
        EXPECT_EQ(RowShows(), u"");
        runner.Frames(1);
        EXPECT_TRUE(FadeShown());  // until the pop-up is out
        runner.Seconds(0.5);
        EXPECT_FALSE(Shown(c.popup));
        EXPECT_FALSE(FadeShown());
    }
}

TEST_F(LevelCoinsTest, WithoutAVideoBothVideoButtonsOpenTheNoVideoPopup) {
    test_support::UseLocalAds("never");
    PlayBall();
    ASSERT_TRUE(runner.Tap(kRewarded));
    runner.Seconds(0.5);
    EXPECT_TRUE(Shown(kNoVideoPopup));
    EXPECT_TRUE(FadeShown());
    ASSERT_TRUE(runner.Tap(std::string(kNoVideoPopup) + "/PrimaryButton"));
    EXPECT_FALSE(FadeShown());  // at once
    runner.Seconds(0.5);
    EXPECT_FALSE(Shown(kNoVideoPopup));

    // From the coins panel: the panel goes, the no-video pop-up comes; no coins are paid.
    const int coins = Coins();
    ASSERT_TRUE(runner.Tap(kCoins));
    runner.Seconds(0.5);
    ASSERT_TRUE(runner.Tap(std::string(kBankPopup) + "/PrimaryButton"));
    runner.Seconds(0.5);
    EXPECT_FALSE(Shown(kBankPopup));
    EXPECT_TRUE(Shown(kNoVideoPopup));
    EXPECT_TRUE(FadeShown());
    EXPECT_EQ(Coins(), coins);
}

TEST_F(LevelCoinsTest, TheNotEnoughCoinsPopupLeadsToTheCoinsPanel) {
    Player().Coins = 0;
    PlayBall();
    BuyHint();
    ASSERT_TRUE(Shown(kPoorPopup));
    ASSERT_TRUE(runner.Tap(std::string(kPoorPopup) + "/PrimaryButton"));
    runner.Seconds(0.5);
    EXPECT_FALSE(Shown(kPoorPopup));
    EXPECT_TRUE(Shown(kBankPopup));
    EXPECT_EQ(FadeIndex(), 3);
    ASSERT_TRUE(runner.Tap(std::string(kBankPopup) + "/SecondaryButton"));
    runner.Seconds(0.5);
    EXPECT_FALSE(Shown(kBankPopup));
    EXPECT_FALSE(FadeShown());
}

TEST_F(LevelCoinsTest, APaidPictureTapTakesOneCoinWhenTheBalanceAllows) {
    struct Case {
        int coins;
        bool paid;
        int left;
    };
    PlayBall();
    for (const Case c : {Case{1, true, 0}, Case{0, false, 0}, Case{5, true, 4}}) {
        Player().Coins = c.coins;
        EXPECT_EQ(Game()->BigClickOnImage(), c.paid) << c.coins;
        EXPECT_EQ(Coins(), c.left);
    }
    EXPECT_EQ(Game()->ChangeMoneyAmount(static_cast<GameController::MONEY_OPERATION>(7), 5), false);
    EXPECT_EQ(Coins(), 4);
}

namespace level_test {
namespace {

// The skip is saved the moment the level is completed: a process killed before the next-level
// or back button finds the level completed and the coins spent.
TEST_F(LevelCoinsTest, ASkippedLevelIsSavedAtOnce) {
    Play(kAnimals);
    Skip();
    runner.Seconds(1.0);
    const auto& levels = Game()->CurrentCategory()->Levels;
    const size_t index = static_cast<size_t>(
        std::find(levels.begin(), levels.end(), Game()->CurrentLevel()) - levels.begin());
    ASSERT_LT(index, levels.size());
    ASSERT_TRUE(levels[index]->IsCompleted);
    const GameData saved = SavedState();
    bool completed = false;
    for (const auto& c : saved.AllCategories)
        if (c->Id == Game()->CurrentCategory()->Id) completed = c->Levels[index]->IsCompleted;
    EXPECT_TRUE(completed);
    EXPECT_EQ(saved.CurrentPlayer->Coins, 100 - ConstantsManager::PRICE_SKIP_LEVEL);
}

} // namespace
} // namespace level_test
