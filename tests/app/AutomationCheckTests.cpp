// The checks every automation line goes through before its command runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Automation.h"
#include "engine/core/Utf.h"

namespace {

// An empty name marks a case as refused, so a case that expects a command must give its name. The
// error text is looked for anywhere in the message and is read for refused cases alone.
struct Case {
    std::string line;
    bool ended;
    std::string name;   // the command taken, "" when refused
    std::string error;  // part of the refusal
};

// Each line goes through Automation::Check with the ended flag beside it. With the flag set,
// "frames x" is refused for the ended game and not for its bad N, while "quit" is still taken. The
// long case is one byte over kMaxCommandBytes.
TEST(AutomationCheckTest, LinesAreCheckedInOrderBeforeAnyCommandRuns) {
    const std::vector<Case> cases = {
        {"tap Canvas/Screen/Pool", false, "tap", ""},
        {"  frames\t12  ", false, "frames", ""},
        {"screenshot /tmp/a b.png 16 32", false, "screenshot", ""},
        {"quit", true, "quit", ""},
        {"", false, "", "empty command"},
        {" \t ", false, "", "empty command"},
        {"jump 3", false, "", "unknown command jump"},
        {"frames 3", true, "", "the game has ended"},
        // The end of the game is told before a bad argument.
        {"frames x", true, "", "the game has ended"},
        {"frames 1.5", false, "", "N must be a whole number"},
        {"tap-at 0", false, "", "Y is missing"},
        {"tree now", false, "", "unexpected argument \"now\""},
        {std::string(Automation::kMaxCommandBytes + 1, 'a'), false, "", "longer than 4096 bytes"},
        {"key \xff", false, "", "not valid UTF-8: key \xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Cut to 40 bytes because one of the lines is over 4096 bytes long.
        SCOPED_TRACE(c.line.substr(0, 40));
        std::string error;
        const auto checked = Automation::Check(c.line, c.ended, &error);
        if (c.name.empty()) {
            EXPECT_FALSE(checked);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The refusal may quote the line, so the stray byte 0xFF has to come back as U+FFFD
            // (EF BF BD) for the message to be valid UTF-8.
            EXPECT_TRUE(engine::IsValidUtf8(error));
        } else {
            // Stops here on a refusal, as the next line dereferences the result.
            ASSERT_TRUE(checked) << error;
            EXPECT_EQ(checked->name, c.name);
        }
    }
}

TEST(AutomationCheckTest, TheArgumentsComeBackChecked) {
    std::string error;
    const auto checked = Automation::Check("screenshot /tmp/with space.png 540 960", false, &error);
    ASSERT_TRUE(checked) << error;
    // Values are read by argument position; the space stays in argument 0, and the last two words
    // become the numbers.
    EXPECT_EQ(checked->values.Text(0), "/tmp/with space.png");
    EXPECT_EQ(checked->values.Int(1), 540);
    EXPECT_EQ(checked->values.Int(2), 960);
}

} // namespace
