/*
 * Checks the in-place shuffle and its random source by their results. Small lists are shuffled
 * thousands of times and the counts compared with an even spread, while a long list is checked for
 * lost elements and reach. The draws are random, so the tolerances are wide enough that a fair
 * shuffle practically never fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "game/level/Shuffler.h"

TEST(ShufflerTest, ListsOfNoneOrOneElementStayAsTheyAre) {
    std::vector<int> none;
    Shuffler::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<std::string> one{"a"};
    Shuffler::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"a"});
}

TEST(ShufflerTest, EveryOrderOfThreeComesAboutEquallyOften) {
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> list{1, 2, 3};
        Shuffler::Shuffle(list);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders, and each must have turned up.
    ASSERT_EQ(seen.size(), 6u);
    // 1000 expected each; six standard deviations is about 170.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 170) << order[0] << order[1] << order[2];
}

TEST(ShufflerTest, TwoElementsSwapAboutHalfTheTime) {
    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<char> list{'a', 'b'};
        Shuffler::Shuffle(list);
        swapped += list[0] == 'b';
    }
    // One standard deviation is about 32 here, so 200 is over six of them.
    EXPECT_NEAR(swapped, 2000, 200);
}

TEST(ShufflerTest, LongListsKeepTheirElementsAndReachEveryPlace) {
    std::vector<int> list(600);
    std::iota(list.begin(), list.end(), 0);
    // Beyond 256 elements a byte cannot name every index; the last element must still move anywhere.
    bool lastWentLow = false, lastWentHigh = false;
    for (int run = 0; run < 200; ++run) {
        std::vector<int> copy = list;
        Shuffler::Shuffle(copy);
        const auto at = std::find(copy.begin(), copy.end(), 599) - copy.begin();
        lastWentLow = lastWentLow || at < 256;
        // Place 599 is the start position and counts as neither low nor high.
        lastWentHigh = lastWentHigh || (at >= 256 && at < 599);
        std::sort(copy.begin(), copy.end());
        // The list was ascending, so sorting the copy must restore it exactly; a lost or doubled
        // element would show.
        ASSERT_EQ(copy, list);
    }
    EXPECT_TRUE(lastWentLow);
    EXPECT_TRUE(lastWentHigh);
}

TEST(ShufflerTest, DrawsAreBelowTheBoundAndCoverIt) {
    Shuffler::Source source;
    std::vector<int> hits(14, 0);
    for (int i = 0; i < 14000; ++i) {
        const size_t k = source.Below(14);
        ASSERT_LT(k, 14u);
        ++hits[k];
    }
    // 14000 draws over 14 values expect 1000 each, with a deviation of about 30.
    for (int h : hits) EXPECT_NEAR(h, 1000, 200);
}
