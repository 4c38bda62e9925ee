// The one argument check of the automation commands, where a rest-of-line argument meets single
// words and optional ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandSyntax.h"

namespace {

using Kind = CommandSyntax::Kind;
using A = CommandSyntax::Argument;

// The texts hold one entry per declared argument, in order, with an empty string for an optional
// one left out. A taken "screenshot shot.png" therefore gives three entries.
struct Case {
    std::string line;
    bool ok;
    std::vector<std::string> texts;  // when taken
    std::string error = {};          // part of the refusal
};

// Runs every case against one syntax. A refusal must name its reason and end in that syntax's
// usage; a taken line must give exactly the expected texts.
void Check(const CommandSyntax& syntax, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto values = syntax.Check(c.line, &error);
        if (!c.ok) {
            EXPECT_FALSE(values);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("; usage: " + syntax.Usage()), std::string::npos) << error;
            continue;
        }
        // A failed ASSERT returns from this helper only: the remaining cases of this syntax are
        // skipped, but the calling test goes on.
        ASSERT_TRUE(values) << error;
        EXPECT_EQ(values->texts, c.texts);
    }
}

// The rest argument takes what the trailing numbers leave. "my shot.png 100 200" splits into the
// name, 100 and 200, while outer spaces are dropped and the double space inside "my  shot.png"
// stays. A single trailing number, or "x 200", is refused and not folded into the file name.
TEST(CommandSyntax, ARestArgumentKeepsItsInnerSpacesAndLeavesTrailingOptionalNumbers) {
    // The final true marks W and H as optional, which the usage shows as one bracketed pair; 16
    // and 8192 are the limits quoted in the refusal.
    const CommandSyntax screenshot("screenshot", {A{"FILE", Kind::Rest}, A{"W", Kind::Integer, 16, 8192, true},
                                                  A{"H", Kind::Integer, 16, 8192, true}});
    EXPECT_EQ(screenshot.Usage(), "screenshot FILE [W H]");
    Check(screenshot, {
                          {"screenshot shot.png", true, {"shot.png", "", ""}},
                          {"screenshot  my  shot.png  ", true, {"my  shot.png", "", ""}},
                          {"screenshot my shot.png 100 200", true, {"my shot.png", "100", "200"}},
                          {"screenshot shot.png 100", false, {}, "give W H together"},
                          {"screenshot shot.png x 200", false, {}, "give W H together"},
                          {"screenshot shot.png 3 3", false, {}, "W must be a whole number from 16 to 8192"},
                          {"screenshot shot.png 100 2.5", false, {}, "H must be a whole number"},
                          {"screenshot", false, {}, "FILE is missing"},
                      });
}

TEST(CommandSyntax, WordsAndNumbersMustAllBeThereAndNoMore) {
    // The required number takes the last word and CONDITION the words before it, so "pref Name=two
    // words 5" gives "pref Name=two words" and "5". With a single word, CONDITION gets it and
    // TIMEOUT is reported missing.
    const CommandSyntax waitFor("wait-for", {A{"CONDITION", Kind::Rest}, A{"TIMEOUT", Kind::Number, 0, 60}});
    Check(waitFor, {
                       {"wait-for pref Name=two words 5", true, {"pref Name=two words", "5"}},
                       {"wait-for Canvas 0.5", true, {"Canvas", "0.5"}},
                       {"wait-for Canvas", false, {}, "TIMEOUT is missing"},
                       {"wait-for Canvas soon", false, {}, "TIMEOUT must be a number from 0 to 60"},
                       {"wait-for Canvas nan", false, {}, "TIMEOUT must be a number"},
                       {"wait-for Canvas 61", false, {}, "TIMEOUT must be a number from 0 to 60"},
                   });
    const CommandSyntax setPref("set-pref", {A{"KEY", Kind::Word}, A{"VALUE", Kind::Rest}});
    Check(setPref, {
                       {"set-pref Key a  b", true, {"Key", "a  b"}},
                       {"set-pref Key", false, {}, "VALUE is missing"},
                   });
    // Both limits are inclusive, as -540 and 960 are taken. A tab separates words like a space,
    // and 1e9 is refused by the range.
    const CommandSyntax tapAt("tap-at", {A{"X", Kind::Number, -540, 540}, A{"Y", Kind::Number, -960, 960}});
    Check(tapAt, {
                     {"tap-at -540 960", true, {"-540", "960"}},
                     {"tap-at\t1\t2", true, {"1", "2"}},
                     {"tap-at 1", false, {}, "Y is missing"},
                     {"tap-at 1 2 3", false, {}, "unexpected argument \"3\""},
                     {"tap-at 1e9 0", false, {}, "X must be a number from -540 to 540"},
                 });
    // A syntax without arguments takes the bare name, gives no texts and refuses any further word.
    const CommandSyntax quit("quit", {});
    Check(quit, {{"quit", true, {}}, {"quit now", false, {}, "unexpected argument \"now\""}});
}

} // namespace
