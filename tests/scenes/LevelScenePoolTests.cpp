// Dealing, laying out and moving the letters of the pool, through the level scene.
#include <algorithm>
#include <set>

#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

namespace {

std::u16string Characters(const GameController::LetterList& letters) {
    std::u16string text;
    for (const auto& l : letters) text.push_back(l->Character);
    return text;
}

void ClearBoard(const std::shared_ptr<Category>& category, size_t level) {
    category->Levels[level]->LettersInPool.clear();
    category->Levels[level]->LettersInWordContainer.clear();
}

} // namespace

TEST_F(LevelSceneTest, PoolSizeAndLayoutFollowTheWordLength) {
    struct Case {
        std::u16string word;
        size_t pool;
        std::vector<int> slots;
    };
    const std::vector<Case> cases{
        {u"A", 6, {2, 3, 4, 9, 10, 11}},
        {u"Ball", 6, {2, 3, 4, 9, 10, 11}},
        {u"Tiger", 10, {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}},
        {u"Giraffe", 10, {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}},
        {u"Elephant", 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {u"Basketball", 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Utf16To8(c.word));
        SetWord(kSport, 0, c.word);
        ClearBoard(CategoryNamed(kSport), 0);
        Play(kSport);
        ASSERT_TRUE(Game()->IsPlayable());

        const auto& pool = Game()->LettersInPool();
        ASSERT_EQ(pool.size(), c.pool);
        EXPECT_EQ(UsedSlots(), c.slots);
        // The word's own records are in the pool, the rest are decoys; slots are numbered in
        // the shuffled order.
        size_t wordLetters = 0;
        for (size_t i = 0; i < pool.size(); ++i) {
            EXPECT_EQ(pool[i]->CellIndexPool, static_cast<int>(i));
            EXPECT_EQ(pool[i]->CellIndexWordContainer, -1);
            const auto& word = Game()->LettersInWinWord();
            wordLetters += std::count(word.begin(), word.end(), pool[i]);
        }
        EXPECT_EQ(wordLetters, c.word.size());
        // Each used slot shows one letter, in capitals; the visible slot k holds letter k.
        for (size_t k = 0; k < c.slots.size(); ++k)
            EXPECT_EQ(SlotShows(c.slots[k]), engine::ToUpperSimple(std::u16string(1, pool[k]->Character)));

        // The answer row shows as many cells as the word has letters.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Active(Cell(i)), i < static_cast<int>(c.word.size())) << "cell " << i;
    }
}

TEST_F(LevelSceneTest, AFreshDealIsNotSavedUntilASavePoint) {
    Play(kFood);
    const GameData saved = SavedState();
    EXPECT_TRUE(saved.AllCategories[2]->Levels[0]->LettersInPool.empty());
    EXPECT_EQ(Game()->LettersInPool().size(), 10u);  // "Apple"
    EXPECT_EQ(Game()->CurrentLevel(), CategoryNamed(kFood)->Levels[0]);
    // The controller's lists are the level's own.
    EXPECT_EQ(&Game()->LettersInPool(), &CategoryNamed(kFood)->Levels[0]->LettersInPool);
}

TEST_F(LevelSceneTest, ASavedBoardIsRestoredExactly) {
    // "Ball": B and L in cells 0 and 2 (a gap at 1), the rest of the pool in its slots.
    auto level = CategoryNamed(kSport)->Levels[0];
    auto letter = [](int slot, int cell, char16_t c, bool locked = false) {
        auto l = std::make_shared<DisplayingLetter>(slot, cell, c);
        l->IsLocked = locked;
        return l;
    };
    level->LettersInWordContainer = {letter(4, 0, u'B', true), letter(1, 2, u'l')};
    level->LettersInPool = {letter(0, -1, u'x'), letter(2, -1, u'a'), letter(3, -1, u'q'), letter(5, -1, u'l')};
    Play(kSport);

    EXPECT_EQ(UsedSlots(), (std::vector<int>{2, 3, 4, 9, 10, 11}));
    const std::vector<std::u16string> slots{SlotShows(2), SlotShows(3), SlotShows(4),
                                            SlotShows(9), SlotShows(10), SlotShows(11)};
    EXPECT_EQ(slots, (std::vector<std::u16string>{u"X", u"", u"A", u"Q", u"", u"L"}));
    EXPECT_EQ(CellShows(0), u"B");
    EXPECT_EQ(CellShows(1), u"");
    EXPECT_EQ(CellShows(2), u"L");
    EXPECT_EQ(CellShows(3), u"");
    EXPECT_TRUE(Row()->CellList()[0]->IsLetterLocked());
    // Nothing dealt, nothing shuffled.
    EXPECT_EQ(Characters(Game()->LettersInPool()), u"xaql");
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 2u);
}

TEST_F(LevelSceneTest, TutorialDealShowsTheWordInOrderFollowedByTheDecoys) {
    Player().isTutorialModeDone = false;
    auto tutorialLevel = CategoryNamed(kAnimals)->Levels[0];
    // A tutorial board left from before is dealt afresh.
    tutorialLevel->LettersInPool = {std::make_shared<DisplayingLetter>(0, -1, u'Z')};
    tutorialLevel->Points = {std::make_shared<Point>(1.f, 2.f, 0.f, 50.f)};
    Play(kAnimals);
    tutorialLevel = CategoryNamed(kAnimals)->Levels[0];  // loading the save gives new records

    ASSERT_TRUE(Game()->isTutorialMode);
    EXPECT_EQ(Game()->CurrentLevel(), tutorialLevel);
    EXPECT_EQ(Game()->GetWinWord(), u"Cat");
    EXPECT_TRUE(tutorialLevel->Points.empty());
    EXPECT_EQ(Stored(ConstantsManager::TUTORIAL), ConstantsManager::TUTORIAL_LOAD_SCENE_TRUE);

    const auto& pool = Game()->LettersInPool();
    ASSERT_EQ(pool.size(), 10u);
    EXPECT_EQ(UsedSlots(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12}));
    EXPECT_EQ(SlotShows(1) + SlotShows(2) + SlotShows(3), u"CAT");
    // Decoys keep the numbers they were drawn with: visible slot k shows the letter numbered k.
    const std::vector<int> visible{1, 2, 3, 4, 5, 8, 9, 10, 11, 12};
    for (const auto& l : pool) {
        ASSERT_GE(l->CellIndexPool, 0);
        ASSERT_LT(l->CellIndexPool, 10);
        EXPECT_EQ(SlotShows(visible[static_cast<size_t>(l->CellIndexPool)]),
                  engine::ToUpperSimple(std::u16string(1, l->Character)));
    }
    EXPECT_EQ(Characters(Game()->GetWinWordLetters()), u"Cat");

    // Letters go in; the tutorial keeps the cells untappable after every pool tap.
    ASSERT_TRUE(runner.Tap(Slot(1)));
    EXPECT_EQ(Characters(Game()->GetWinWordLetters()), u"at");
    EXPECT_FALSE(Row()->CellList()[0]->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(runner.Tap(Cell(0)));
    EXPECT_EQ(CellShows(0), u"C");
}

TEST_F(LevelSceneTest, ALetterTakenOutOfACellGoesBackToTheVerySlotItCameFrom) {
    SetWord(kSport, 0, u"Tennis");  // ten letters in the pool
    ClearBoard(CategoryNamed(kSport), 0);
    Play(kSport);
    const std::vector<int> used = UsedSlots();
    ASSERT_EQ(used.size(), 10u);
    const std::u16string first = SlotShows(used[0]), third = SlotShows(used[2]);

    ASSERT_TRUE(runner.Tap(Slot(used[0])));
    ASSERT_TRUE(runner.Tap(Slot(used[1])));
    ASSERT_TRUE(runner.Tap(Slot(used[2])));
    EXPECT_EQ(SlotShows(used[0]) + SlotShows(used[1]) + SlotShows(used[2]), u"");
    EXPECT_EQ(Game()->LettersInWordContainer().size(), 3u);

    // The middle cell's letter goes home, leaving a gap that the next letter fills.
    ASSERT_TRUE(runner.Tap(Cell(1)));
    EXPECT_EQ(SlotShows(used[1]).size(), 1u);
    EXPECT_EQ(CellShows(1), u"");
    ASSERT_TRUE(runner.Tap(Cell(0)));
    EXPECT_EQ(SlotShows(used[0]), first);
    ASSERT_TRUE(runner.Tap(Slot(used[5])));
    EXPECT_EQ(CellShows(0).size(), 1u);
    EXPECT_EQ(CellShows(1), u"");
    EXPECT_EQ(CellShows(2), third);
    EXPECT_EQ(Game()->LettersInPool().size() + Game()->LettersInWordContainer().size(), 10u);

    // An empty slot takes the tap and does nothing.
    const auto before = Game()->LettersInWordContainer().size();
    runner.Tap(Slot(used[5]));
    EXPECT_EQ(Game()->LettersInWordContainer().size(), before);
}

TEST_F(LevelSceneTest, DecoysAreDrawnFromTheAlphabet) {
    ClearBoard(CategoryNamed(kFood), 0);
    Play(kFood);
    const auto& alphabet = *Data().Alphabet;
    ASSERT_FALSE(alphabet.empty());
    const std::set<char16_t> letters(alphabet.begin(), alphabet.end());
    for (const auto& l : Game()->LettersInPool()) EXPECT_TRUE(letters.count(l->Character)) << char(l->Character);
}
