// The answer row: judging a full row, the wrong-word sequence, the delete button and the win.
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

namespace {

std::shared_ptr<DisplayingLetter> Letter(int slot, int cell, char16_t c, bool locked = false) {
    auto l = std::make_shared<DisplayingLetter>(slot, cell, c);
    l->IsLocked = locked;
    return l;
}

} // namespace

class LevelRowTest : public LevelSceneTest {
protected:
    // "Ball" with a known pool: slots 2,3,4 / 9,10,11 show b a l / l B x (visible 0..5).
    void PlayBall(std::vector<std::shared_ptr<DisplayingLetter>> cells = {}) {
        auto level = CategoryNamed(kSport)->Levels[0];
        level->IsCompleted = false;
        level->LettersInPool.clear();
        for (auto l : {Letter(0, -1, u'b'), Letter(1, -1, u'a'), Letter(2, -1, u'l'), Letter(3, -1, u'l'),
                       Letter(4, -1, u'B'), Letter(5, -1, u'x')}) {
            bool inCell = false;
            for (const auto& c : cells) inCell = inCell || c->CellIndexPool == l->CellIndexPool;
            if (!inCell) level->LettersInPool.push_back(l);
        }
        level->LettersInWordContainer = std::move(cells);
        Play(kSport);
    }
    engine::Text* CellText(int i) const {
        return runner.Find(Cell(i))->transform()->Find("Letter")->gameObject()->GetComponent<engine::Text>();
    }
    const engine::Sprite* CellSprite(int i) const {
        return runner.Find(Cell(i))->GetComponent<engine::Image>()->sprite().get();
    }
    static constexpr int kB = 2, kA = 3, kL1 = 4, kL2 = 9, kBig = 10, kX = 11;
};

TEST_F(LevelRowTest, AFullRowIsJudgedWithoutRegardToCase) {
    struct Case {
        std::vector<int> slots;
        bool right;
    };
    const std::vector<Case> cases{
        {{kB, kA, kL1, kL2}, true},    // "ball"
        {{kBig, kA, kL2, kL1}, true},  // "Ball" with the decoy capital
        {{kA, kB, kL1, kL2}, false},   // "abll"
        {{kB, kA, kL1, kX}, false},    // "balx"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "wrong");
        PlayBall();
        const int coins = Coins();
        for (int slot : c.slots) ASSERT_TRUE(runner.Tap(Slot(slot)));
        EXPECT_EQ(Game()->CurrentLevel()->IsCompleted, c.right);
        EXPECT_EQ(Active(kNextLevel), c.right);
        EXPECT_EQ(Coins(), coins + (c.right ? ConstantsManager::PRIZE_FOR_COMPLETE_LEVEL : 0));
        EXPECT_EQ(CellText(0)->color() == CellOfWord::WrongWordTextColor, !c.right);
        runner.Seconds(1.2);
    }
}

TEST_F(LevelRowTest, AWrongWordShakesRedThenClearsAFifthOfASecondLater) {
    // Two hint letters stand locked in cells 0 and 1.
    PlayBall({Letter(0, 0, u'b', true), Letter(1, 1, u'a', true)});
    audio_test::Recorder().Clear();
    ASSERT_TRUE(runner.Tap(Slot(kX)));
    ASSERT_TRUE(runner.Tap(Slot(kL1)));  // "baxl"

    EXPECT_EQ(Effects("AudioManager/EffectsTwo"), std::vector<std::string>{"wrong_word"});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CellText(i)->color(), CellOfWord::WrongWordTextColor) << i;
        EXPECT_FALSE(runner.Find(Cell(i))->GetComponent<engine::Button>()->interactable()) << i;
    }
    EXPECT_FALSE(runner.Find(Slot(kL2))->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(runner.Tap(Slot(kL2)));

    runner.Seconds(0.25);
    EXPECT_NEAR(runner.Find(Cell(2))->transform()->localRotationZ(), 55.f, 1.f);
    runner.Seconds(0.25);
    EXPECT_NEAR(runner.Find(Cell(2))->transform()->localRotationZ(), -55.f, 1.f);
    runner.Seconds(0.3);  // 0.8 s: the shake is over, the letters are still in place
    EXPECT_FLOAT_EQ(runner.Find(Cell(2))->transform()->localRotationZ(), 0.f);
    EXPECT_EQ(RowShows(), u"BAXL");
    runner.Seconds(0.2);  // 1.0 s

    EXPECT_EQ(RowShows(), u"BA");
    EXPECT_EQ(SlotShows(kX), u"X");
    EXPECT_EQ(SlotShows(kL1), u"L");
    EXPECT_EQ(CellText(0)->color(), engine::Color::White());
    EXPECT_EQ(CellText(1)->color(), engine::Color::White());
    EXPECT_TRUE(Row()->CellList()[0]->IsLetterLocked());
    EXPECT_TRUE(runner.Find(Cell(2))->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(runner.Find(Slot(kL2))->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 2u);
    EXPECT_EQ(Game()->LettersInPool().size(), 4u);

    // Emptied cells get white text again with their next letter.
    ASSERT_TRUE(runner.Tap(Slot(kL1)));
    EXPECT_EQ(CellText(2)->color(), engine::Color::White());
}

TEST_F(LevelRowTest, TheDeleteButtonTakesTheRightmostUnlockedLetter) {
    // Locked b in cell 0, a in cell 1, l in cell 3, cell 2 empty.
    PlayBall({Letter(0, 0, u'b', true), Letter(1, 1, u'a'), Letter(2, 3, u'l')});
    ASSERT_EQ(RowShows(), u"BAL");
    ASSERT_TRUE(runner.Tap(kDelete));
    EXPECT_EQ(CellShows(3), u"");
    EXPECT_EQ(SlotShows(kL1), u"L");
    ASSERT_TRUE(runner.Tap(kDelete));  // skips the empty cell 2
    EXPECT_EQ(CellShows(1), u"");
    EXPECT_EQ(SlotShows(kA), u"A");
    ASSERT_TRUE(runner.Tap(kDelete));  // only the locked letter is left
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 1u);

    // A locked cell and an empty cell ignore taps.
    runner.Tap(Cell(0));
    runner.Tap(Cell(2));
    EXPECT_EQ(RowShows(), u"B");
    EXPECT_EQ(Game()->LettersInPool().size(), 5u);
}

TEST_F(LevelRowTest, CellStatesDifferInTheirBackground) {
    PlayBall({Letter(0, 0, u'b', true), Letter(1, 1, u'a')});
    auto* cell = Row()->CellList()[0].get();
    EXPECT_EQ(CellSprite(0), cell->BlockWithLockedLetter.get());
    EXPECT_EQ(CellSprite(1), cell->BlockWithLetter.get());
    EXPECT_EQ(CellSprite(2), cell->EmptyBlock.get());
    EXPECT_NE(cell->BlockWithLockedLetter.get(), cell->BlockWithLetter.get());
    EXPECT_NE(cell->EmptyBlock.get(), cell->BlockWithLetter.get());
    // Letters are drawn in capitals; the record keeps its case.
    EXPECT_EQ(CellText(1)->text(), u"a");
    EXPECT_EQ(CellText(1)->DisplayText(), u"A");
}

TEST_F(LevelRowTest, ARestoredFullRowIsNotJudgedUntilItChanges) {
    PlayBall({Letter(0, 0, u'b'), Letter(1, 1, u'a'), Letter(2, 2, u'l'), Letter(3, 3, u'l')});
    runner.Frames(3);
    EXPECT_EQ(RowShows(), u"BALL");
    EXPECT_FALSE(Game()->CurrentLevel()->IsCompleted);
    EXPECT_FALSE(Active(kNextLevel));
    ASSERT_TRUE(runner.Tap(Cell(3)));
    ASSERT_TRUE(runner.Tap(Slot(kL2)));
    EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
}

TEST_F(LevelRowTest, APoolTapOnARestoredFullRowJudgesItAndKeepsTheLetter) {
    PlayBall({Letter(1, 0, u'a'), Letter(0, 1, u'b'), Letter(2, 2, u'l'), Letter(3, 3, u'l')});
    ASSERT_EQ(RowShows(), u"ABLL");
    ASSERT_TRUE(runner.Tap(Slot(kX)));
    EXPECT_EQ(SlotShows(kX), u"X");
    EXPECT_EQ(CellText(0)->color(), CellOfWord::WrongWordTextColor);
    runner.Seconds(1.0);
    EXPECT_EQ(RowShows(), u"");
    EXPECT_TRUE(Game()->LettersInWordContainer().empty());
    EXPECT_EQ(Game()->LettersInPool().size(), 6u);
    for (int slot : {kB, kA, kL1, kL2, kBig, kX}) EXPECT_EQ(SlotShows(slot).size(), 1u) << slot;
}

TEST_F(LevelRowTest, TheWinFreezesTheRowHidesThePoolAndShowsTheNextLevelButton) {
    PlayBall();
    const int coins = Coins();
    audio_test::Recorder().Clear();
    for (int slot : {kB, kA, kL1, kL2}) ASSERT_TRUE(runner.Tap(Slot(slot)));

    EXPECT_FALSE(Active(kDelete));
    EXPECT_FALSE(Active("Canvas/Screen/Pool"));
    EXPECT_TRUE(Active(kNextLevel));
    EXPECT_FALSE(Game()->HideImage->enabled());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CellSprite(i), Row()->CellList()[0]->RightWordBackground.get());
        EXPECT_FALSE(runner.Find(Cell(i))->GetComponent<engine::Button>()->interactable());
    }
    EXPECT_TRUE(Row()->GetComponent<engine::Animator>()->GetBool("TheGameIsWon"));
    EXPECT_FALSE(Game()->HintButton->interactable());
    EXPECT_FALSE(Game()->SkipButton->interactable());
    EXPECT_FALSE(Game()->RewardedButton->enabled());

    // The prize is paid, saved and shown at once.
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(SavedState().CurrentPlayer->Coins, coins + 10);
    EXPECT_TRUE(SavedState().AllCategories[1]->Levels[0]->IsCompleted);
    runner.Frames(1);
    EXPECT_EQ(engine::Utf16To8(runner.Find(kCoinsText)->GetComponent<engine::Text>()->text()), std::to_string(coins + 10));
    // The success sound comes one frame later, on the second effect channel.
    EXPECT_EQ(Effects("AudioManager/EffectsTwo"), std::vector<std::string>{"right_word"});
}

TEST_F(LevelRowTest, EffectsFollowTheStoredSoundSwitch) {
    struct Case {
        int stored;
        bool plays;
        int after;
    };
    for (const Case c : {Case{1, true, 1}, Case{-1, false, -1}, Case{0, false, -1}}) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, c.stored);
        engine::PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, -1);
        PlayBall();
        audio_test::Recorder().Clear();
        for (int slot : {kA, kB, kL1, kL2}) ASSERT_TRUE(runner.Tap(Slot(slot)));  // wrong
        EXPECT_EQ(Effects("AudioManager/EffectsTwo").size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), c.after);
        runner.Seconds(1.2);
    }
}

// The delete button stays live during the shake; the cell it empties must take taps again.
TEST_F(LevelRowTest, ACellEmptiedByTheDeleteButtonDuringTheShakeTakesTapsAgain) {
    PlayBall();
    for (int slot : {kB, kA, kL1, kX}) ASSERT_TRUE(runner.Tap(Slot(slot)));  // "balx"
    runner.Seconds(0.3);
    ASSERT_TRUE(runner.Tap(kDelete));
    ASSERT_EQ(RowShows(), u"BAL");
    runner.Seconds(1.0);
    ASSERT_EQ(RowShows(), u"");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(runner.Find(Cell(i))->GetComponent<engine::Button>()->interactable()) << i;
    for (int slot : {kB, kA, kX}) ASSERT_TRUE(runner.Tap(Slot(slot)));
    ASSERT_TRUE(runner.Tap(Cell(1)));  // a gap in cell 1 ...
    ASSERT_TRUE(runner.Tap(Slot(kL1)));  // ... filled again: "blx"
    ASSERT_TRUE(runner.Tap(Slot(kL2)));  // cell 3 holds a letter, the row is wrong
    runner.Seconds(1.0);
    EXPECT_EQ(RowShows(), u"");
}

// A skip paid while a wrong row still shakes wins the level; the clear that was pending must not
// take the answer back out of the won row.
TEST_F(LevelRowTest, ASkipDuringTheShakeKeepsTheWonRow) {
    PlayBall();
    for (int slot : {kA, kB, kL1, kL2}) ASSERT_TRUE(runner.Tap(Slot(slot)));  // "abll"
    runner.Seconds(0.2);
    Game()->ShowConformSkipLevel();
    Game()->ClickOnSkipLevel();
    ASSERT_TRUE(Game()->CurrentLevel()->IsCompleted);
    ASSERT_EQ(RowShows(), u"BALL");
    runner.Seconds(1.2);
    EXPECT_EQ(RowShows(), u"BALL");
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CellText(i)->color(), engine::Color::White()) << i;
        EXPECT_FALSE(runner.Find(Cell(i))->GetComponent<engine::Button>()->interactable()) << i;
        EXPECT_EQ(CellSprite(i), Row()->CellList()[0]->RightWordBackground.get()) << i;
    }
}

// The delete button empties the row during the shake; the clear finds no letter to take back but
// must still switch the pool on again.
TEST_F(LevelRowTest, ARowEmptiedDuringTheShakeLeavesThePoolTappable) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<DisplayingLetter>> locked;
        std::vector<int> taps;
        int deletes;
        std::u16string left;
    };
    const std::vector<Case> cases{
        {"no hint letters", {}, {kA, kB, kL1, kL2}, 4, u""},
        {"two hint letters", {Letter(0, 0, u'b', true), Letter(1, 1, u'a', true)}, {kX, kL1}, 2, u"BA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBall(c.locked);
        for (int slot : c.taps) ASSERT_TRUE(runner.Tap(Slot(slot)));
        ASSERT_EQ(CellText(0)->color(), CellOfWord::WrongWordTextColor);
        runner.Seconds(0.3);
        for (int i = 0; i < c.deletes; ++i) ASSERT_TRUE(runner.Tap(kDelete));
        ASSERT_EQ(RowShows(), c.left);
        runner.Seconds(1.0);

        EXPECT_EQ(RowShows(), c.left);
        for (int slot : UsedSlots())
            EXPECT_TRUE(runner.Find(Slot(slot))->GetComponent<engine::Button>()->interactable()) << slot;
        // The player can spell again: the next letter lands in the first free cell.
        const int free = static_cast<int>(c.left.size());
        ASSERT_TRUE(runner.Tap(Slot(kL1)));
        EXPECT_EQ(CellShows(free), u"L");
        runner.Seconds(1.2);
    }
}
