// The level screen's prefabs lay themselves out and leave out what a variant does not want: the
// tutorial layer builds its screen from the same parts without back, coins, hint or video buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/CellOfWord.h"
#include "game/level/LetterInPool.h"
#include "game/shell/ui/AnswerRow.h"
#include "game/shell/ui/BottomBar.h"
#include "game/shell/ui/LetterPool.h"
#include "game/shell/ui/TopBar.h"

namespace {

class LevelPrefabTest : public ::testing::Test {
protected:
    // The runner is set up in the initialiser list, before the body creates a game object that
    // needs a running engine. The screen gives the bars, rows and pools a parent of a fixed size.
    LevelPrefabTest() : runner(engine::HeadlessRunner::Options{}) {
        screen = engine::GameObject::Create("Screen");
        screen->transform()->SetSize({1080.f, 1920.f});
    }
    // The position is relative to the parent, so the expected numbers do not depend on where the
    // part lies on the screen.
    static float X(engine::GameObject* o) { return o->transform()->localPosition().x; }
    static float Y(engine::GameObject* o) { return o->transform()->localPosition().y; }

    engine::HeadlessRunner runner;
    engine::GameObject* screen = nullptr;
};

TEST_F(LevelPrefabTest, TheVisibleCellsStayCentredAndTheDeleteButtonWhereItWasPut) {
    const AnswerRowParts row = BuildAnswerRow(screen->transform(), {.deleteAt = {435.f, -490.f}});
    ASSERT_EQ(row.cells.size(), 10u);
    struct Case {
        int visible;
        float firstX;
    };
    // Cells of 96 with 6 between them: centres 102 apart around the row's centre.
    for (const Case c : {Case{10, -459.f}, Case{3, -102.f}, Case{4, -153.f}, Case{1, 0.f}}) {
        SCOPED_TRACE(c.visible);
        // The positions are read straight after the switching, with no frame in between, so the
        // row must lay itself out by the time they are asked for.
        for (int i = 0; i < 10; ++i) row.cells[static_cast<size_t>(i)]->gameObject()->SetActive(i < c.visible);
        EXPECT_FLOAT_EQ(X(row.cells[0]->gameObject()), c.firstX);
        // The last visible cell mirrors the first, which shows that hidden cells take no room in
        // the row.
        EXPECT_FLOAT_EQ(X(row.cells[static_cast<size_t>(c.visible - 1)]->gameObject()), -c.firstX);
        // The delete button belongs to the row but not to its layout: it stays at the place given
        // in the options, however many cells show.
        EXPECT_FLOAT_EQ(X(row.deleteButton->gameObject()), 435.f);
        EXPECT_FLOAT_EQ(Y(row.deleteButton->gameObject()), -490.f);
    }
}

TEST_F(LevelPrefabTest, ThePoolKeepsEverySlotInItsCellOfTheGrid) {
    const LetterPoolParts pool = BuildLetterPool(screen->transform());
    ASSERT_EQ(pool.slots.size(), 14u);
    // A slot switched off for this board keeps its place.
    pool.slots[0]->TurnOffClickable();
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        // Seven columns 142 apart with the fourth in the middle, in two rows. Slot 8 is column 1
        // of the second row: x is (1 - 3) * 142 = -284 and y is -71. Slot 0 is checked at its own
        // place too, although it was switched off.
        const float column = static_cast<float>(i % 7);
        EXPECT_FLOAT_EQ(X(pool.slots[i]->gameObject()), (column - 3.f) * 142.f);
        EXPECT_FLOAT_EQ(Y(pool.slots[i]->gameObject()), i < 7 ? 71.f : -71.f);
    }
}

TEST_F(LevelPrefabTest, VariantsLeaveOutTheButtonsTheyDoNotWant) {
    struct Case {
        TopBarOptions top;
        BottomBarOptions bottom;
        const char* present;
        const char* absent;
    };
    // The first case takes the default options, which want all the buttons; the second is the
    // tutorial's choice. The paths in each list are split at single spaces.
    const Case cases[] = {
        {{}, {}, "TopBar/BackButton TopBar/Coins BottomBar/HintButton BottomBar/RewardedButton BottomBar/SkipButton", ""},
        {{.back = false, .coins = false}, {.hint = false, .rewarded = false, .skipKey = u"finish_tutorial"},
         "BottomBar/SkipButton", "TopBar/BackButton TopBar/Coins BottomBar/HintButton BottomBar/RewardedButton"},
    };
    for (const Case& c : cases) {
        // Each case gets its own holder, so the paths are looked up below it and do not find parts
        // of the case before.
        engine::GameObject* holder = engine::GameObject::Create("Holder", screen->transform());
        const TopBarParts top = BuildTopBar(holder->transform(), c.top);
        const BottomBarParts bottom = BuildBottomBar(holder->transform(), c.bottom);
        EXPECT_EQ(top.back != nullptr, c.top.back);
        EXPECT_EQ(bottom.hint != nullptr, c.bottom.hint);
        for (const auto& [list, expected] : {std::pair{c.present, true}, std::pair{c.absent, false}}) {
            std::string paths = list;
            // Takes one path per turn. At the last path find gives npos, which min cuts to the
            // length, and end + 1 then ends the loop. An empty list gives no turn at all.
            for (size_t at = 0; at < paths.size();) {
                const size_t end = std::min(paths.find(' ', at), paths.size());
                const std::string path = paths.substr(at, end - at);
                EXPECT_EQ(holder->transform()->Find(path) != nullptr, expected) << path;
                at = end + 1;
            }
        }
        // The buttons that are there keep their places from the left end of the bar.
        EXPECT_FLOAT_EQ(X(bottom.skip->gameObject()), c.bottom.hint ? 209.f : -371.f);
        engine::Object::Destroy(holder);
        runner.Frames(1);
    }
}

} // namespace
