// The handler list behind the language-change notification, changed while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/localization/CallbackList.h"

namespace {

TEST(CallbackListTest, RunsInOrderAddedAndRemovesByIdOnly) {
    CallbackList list;
    std::string calls;
    const auto a = list.Add([&] { calls += 'a'; });
    const auto b = list.Add([&] { calls += 'b'; });
    list.Add([&] { calls += 'c'; });
    EXPECT_EQ(list.Add(nullptr), CallbackList::kNoId);
    list.Invoke();
    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b));
    EXPECT_FALSE(list.Remove(CallbackList::kNoId));
    list.Invoke();
    EXPECT_EQ(calls, "abcac");
    EXPECT_TRUE(list.Contains(a));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(CallbackListTest, ChangesDuringARunAreSafe) {
    CallbackList list;
    std::string calls;
    CallbackList::Id self = CallbackList::kNoId;
    CallbackList::Id later = CallbackList::kNoId;
    self = list.Add([&] {
        calls += 's';
        list.Remove(self); // removes itself while running
    });
    list.Add([&] {
        calls += 'r';
        list.Remove(later);                      // a handler not yet run this time
        list.Add([&] { calls += 'n'; });         // waits for the next run
    });
    later = list.Add([&] { calls += 'L'; });
    bool nested = false;
    list.Add([&] {
        calls += 'x';
        if (nested) return;
        nested = true;
        list.Invoke(); // a nested run sees the list as it is now
    });

    list.Invoke();
    EXPECT_EQ(calls, "srxrxn");
    EXPECT_FALSE(list.Contains(self));
    EXPECT_FALSE(list.Contains(later));
}

TEST(CallbackListTest, ClearDuringARunStopsTheRestAndIdsAreNeverReused) {
    CallbackList list;
    std::string calls;
    const auto first = list.Add([&] {
        calls += '1';
        list.Clear();
    });
    list.Add([&] { calls += '2'; });
    list.Invoke();
    EXPECT_EQ(calls, "1");
    EXPECT_GT(list.Add([] {}), first + 1);
}

} // namespace
