#include "engine/core/Utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The level screen names downloaded pictures by the lower-case category key, whatever its script.
TEST(UtfTest, LowerCaseIsPerCodePointAndLeavesSurrogatesAlone) {
    const struct {
        std::u16string text;
        std::u16string lower;
    } cases[] = {
        {u"Nature", u"nature"},
        {u"Природа", u"природа"},
        {u"ЁЖ", u"ёж"},
        {u"ÄÖÜẞ", u"äöüß"},
        {u"İ", u"i"},  // simple mapping: no combining dot, unlike the full Turkish-aware one
        {u"A\U0001F600B", u"a\U0001F600b"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToLowerSimple(c.text), c.lower) << Utf16To8(c.text);
}

} // namespace
} // namespace engine
