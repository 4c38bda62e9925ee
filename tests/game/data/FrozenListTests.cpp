// A frozen list is shared, never edited: a change makes a new list and leaves every copy of the old one.
#include <gtest/gtest.h>

#include "game/data/FrozenList.h"
#include "game/data/LevelTranslatableField.h"

#include <memory>

namespace {

std::shared_ptr<LevelTranslatableField> Word(const char16_t* text) {
    auto word = std::make_shared<LevelTranslatableField>();
    word->Word = text;
    return word;
}

TEST(FrozenListTest, AChangeMakesANewListAndLeavesTheCopies) {
    FrozenList<LevelTranslatableField> list{Word(u"Кот"), Word(u"Cat")};
    const FrozenList<LevelTranslatableField> copy = list;
    EXPECT_EQ(copy.Identity(), list.Identity());

    list.push_back(Word(u"Katze"));
    EXPECT_NE(list.Identity(), copy.Identity());
    ASSERT_EQ(copy.size(), 2u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], copy[0]);  // the records themselves are shared
    EXPECT_EQ(list.back()->Word, u"Katze");

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(copy.size(), 2u);
}

TEST(FrozenListTest, EveryEmptyListIsTheSame) {
    const FrozenList<LevelTranslatableField> none;
    const FrozenList<LevelTranslatableField> built{FrozenList<LevelTranslatableField>::Items{}};
    EXPECT_EQ(none.Identity(), nullptr);
    EXPECT_EQ(built.Identity(), nullptr);
    EXPECT_EQ(none.begin(), none.end());
}

} // namespace
