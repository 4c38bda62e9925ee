/*
 * Feeds the JSON wrappers malformed texts, well-formed texts and strings with broken Unicode.
 * ParseJson and ParseJsonInSitu fill a rapidjson document and leave the reason for a failure in
 * LastJsonError; WriteJson runs a callback on a JsonWriter and gives the text, or nothing when the
 * callback fails or leaves the document incomplete. Written text is parsed again, so writer and
 * reader check each other. Log is shared state, so the tests that look at its error lines clear it
 * first.
 */
#include "engine/platform/Json.h"

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Nested(2, true) gives "[[]]" and Nested(2, false) gives "[[", so one helper serves both the
// depth limit and the unclosed cases.
std::string Nested(size_t depth, bool closed) {
    std::string text(depth, '[');
    if (closed) text += std::string(depth, ']');
    return text;
}

TEST(JsonTest, MalformedTextsFailWithoutAborting) {
    using namespace std::string_literals;
    // The texts with a NUL need the s suffix, which keeps the literal's full length. Built from a
    // plain char pointer, "{}\0{\"x\":1}" would end at the NUL and become the valid text "{}".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"only spaces", " \n\t "},
        {"truncated object", R"({"a": [1, 2)"},
        {"truncated string", R"({"a": "abc)"},
        {"truncated escape", R"(["\u12)"},
        {"missing value", R"({"a":})"},
        {"missing colon", R"({"a" 1})"},
        {"trailing comma", "[1,]"},
        {"two roots", "1 2"},
        {"single quotes", "{'a': 1}"},
        {"comment", "// x\n{}"},
        {"bare word", "tru"},
        {"NaN", "NaN"},
        {"lone minus", "-"},
        {"huge exponent", "1e99999"},
        {"invalid UTF-8 byte", "\"\xFF\""},
        {"overlong UTF-8", "\"\xC0\xAF\""},
        {"cut UTF-8 sequence", "\"\xE2\x82\""},
        {"encoded surrogate in UTF-8", "\"\xED\xA0\x80\""},
        {"bad byte after a long ASCII run", "\"abcdefghijklmnopq\xFF\""},
        {"cut sequence at the very end", "\"abcdefgh\xE2\x82"},
        {"lone high surrogate escape", R"("\ud800")"},
        {"high surrogate then letter", R"("\ud800\u0041")"},
        {"lone low surrogate escape", R"("\udc00")"},
        {"lone low surrogate key", R"({"\udfff": 1})"},
        {"reversed surrogate pair", R"("\udc00\ud800")"},
        {"NUL inside a string", "\"a\0b\""s},
        {"NUL after the value", "{}\0{\"x\":1}"s},
        {"NUL alone", "\0"s},
        {"deep unclosed nesting", Nested(200000, false)},
        {"deep closed nesting", Nested(100000, true)},
        {"just over the depth limit", Nested(kMaxJsonDepth + 1, true)},
        {"deep objects", [] {
             // 50000 objects opened one inside the other and none closed: the counterpart for
             // objects of the bracket cases above.
             std::string text;
             for (int i = 0; i < 50000; ++i) text += "{\"a\":";
             return text;
         }()},
    };
    rapidjson::Document doc;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The document is filled with an object before each attempt, so IsNull afterwards shows
        // that the failed parse emptied it and not that it was empty already.
        ASSERT_TRUE(ParseJson(R"({"reused": true})", doc));
        EXPECT_FALSE(ParseJson(text, doc));
        EXPECT_TRUE(doc.IsNull());
        EXPECT_FALSE(LastJsonError().empty());
        // Parsing in place writes into its buffer, so it gets a copy and the table's text stays as
        // it was.
        std::string inSitu = text;
        ASSERT_TRUE(ParseJson(R"({"reused": true})", doc));
        EXPECT_FALSE(ParseJsonInSitu(inSitu, doc));
        EXPECT_TRUE(doc.IsNull());
        EXPECT_FALSE(LastJsonError().empty());
    }
    // The escape is decoded inside this buffer: a\"b takes four bytes in the text and three as a
    // value. rapidjson's in-place strings point into the buffer, so it has to live as long as doc
    // is read.
    std::string wellFormed = "{\"Кот\": [\"a\\\"b\", 1.5, true, null]}  \n";
    ASSERT_TRUE(ParseJsonInSitu(wellFormed, doc)) << LastJsonError();
    EXPECT_EQ(JsonToU16(doc["Кот"][0]), u"a\"b");
    EXPECT_EQ(doc["Кот"][1].GetDouble(), 1.5);
}

TEST(JsonTest, WellFormedTextsParse) {
    rapidjson::Document doc;
    ASSERT_TRUE(ParseJson(" {\"a\": [1, -2.5, \"x\", null, true], \"b\": {}} \r\n", doc));
    EXPECT_TRUE(LastJsonError().empty());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["a"][1].GetDouble(), -2.5);

    // The escaped pair is one character: 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) =
    // 0x1F600, which is F0 9F 98 80 in UTF-8.
    ASSERT_TRUE(ParseJson(R"("\ud83d\ude00 Кот")", doc));
    EXPECT_EQ(std::string(doc.GetString(), doc.GetStringLength()), "\xF0\x9F\x98\x80 Кот");
    EXPECT_EQ(JsonToU16(doc), u"\U0001F600 Кот");

    // A NUL is accepted as an escape, though the raw byte is refused above. The length must be
    // asked for, since a C string would end after the "a".
    ASSERT_TRUE(ParseJson(R"("a\u0000b")", doc));
    EXPECT_EQ(doc.GetStringLength(), 3u);

    // The limit itself is still allowed; one level more is among the failing cases above.
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth, true), doc));
    // The root is an array here, and JsonToU16 gives no value for anything but a string.
    EXPECT_FALSE(JsonToU16(doc).has_value());
}

TEST(JsonTest, WriterReplacesLoneSurrogatesAndReadsBack) {
    // The literal is split before the b because a hex escape takes in all hex digits that follow
    // it, and b is one.
    const std::u16string texts[] = {u"Cat", std::u16string(u"a\xD800" u"b"), std::u16string(u"\xDC00"),
                                    u"\U0001F431", u""};
    // The callback's result counts as well as the text, so it passes on what EndArray returned.
    const std::optional<std::string> json = WriteJson([&](JsonWriter& writer) {
        writer.StartArray();
        for (const std::u16string& text : texts) WriteJsonString(writer, text);
        WriteJsonString(writer, std::string_view("utf8 \"quoted\"\n"));
        return writer.EndArray();
    });
    ASSERT_TRUE(json);
    rapidjson::Document doc;
    ASSERT_TRUE(ParseJson(*json, doc)) << *json << ": " << LastJsonError();
    ASSERT_EQ(doc.Size(), 6u);
    EXPECT_EQ(JsonToU16(doc[0]), u"Cat");
    EXPECT_EQ(JsonToU16(doc[1]), u"a\uFFFDb");
    EXPECT_EQ(JsonToU16(doc[2]), u"\uFFFD");
    EXPECT_EQ(JsonToU16(doc[3]), u"\U0001F431");
    EXPECT_EQ(JsonToU16(doc[4]), u"");
    EXPECT_EQ(std::string(doc[5].GetString()), "utf8 \"quoted\"\n");
    // Writing the parsed document again gives the same bytes, so the replacement characters and
    // escapes are stable from the first pass on.
    EXPECT_EQ(WriteJson(doc), *json);
}

// Texts that come from outside (a command line, a stored setting, a file name) may hold any bytes;
// what the writer puts out must still be UTF-8 that any reader accepts.
TEST(JsonTest, WriterReplacesMalformedUtf8) {
    // IsValidUtf8 must answer valid for bytes, and written is what comes back after bytes went
    // through the writer and the parser.
    struct Case {
        std::string bytes;
        bool valid;
        std::u16string written;
    };
    // Each byte that fits no sequence gets its own U+FFFD: C0 AF gives two and ED A0 80 gives
    // three. The NUL row passes its length, 6, because the NUL would end the string after "nul".
    const std::vector<Case> cases = {
        {"plain Кот", true, u"plain Кот"},
        {std::string("nul\0in", 6), true, std::u16string(u"nul\0in", 6)},
        {"a\xFF" "b", false, u"a\uFFFDb"},                   // a byte that never starts a sequence
        {"\xD0", false, u"\uFFFD"},                          // a sequence cut short
        {"\xC0\xAF", false, u"\uFFFD\uFFFD"},                // an overlong slash
        {"\xED\xA0\x80x", false, u"\uFFFD\uFFFD\uFFFDx"},    // an encoded surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        const std::optional<std::string> json = WriteJson([&](JsonWriter& writer) {
            writer.StartArray();
            WriteJsonString(writer, std::string_view(c.bytes));
            return writer.EndArray();
        });
        ASSERT_TRUE(json);
        EXPECT_TRUE(IsValidUtf8(*json));
        rapidjson::Document doc;
        ASSERT_TRUE(ParseJson(*json, doc)) << LastJsonError();
        EXPECT_EQ(JsonToU16(doc[0]), c.written);
    }
}

// In the last row the first D83D is followed by another high surrogate and is replaced, while the
// second pairs with DE00 and stays.
TEST(JsonTest, SanitizeUtf16ReplacesOnlyLoneSurrogates) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"plain", u"plain"},
        {u"\U0001F600", u"\U0001F600"},
        {std::u16string(u"x\xD83D"), u"x\uFFFD"},
        {std::u16string(u"\xDE00x"), u"\uFFFDx"},
        {std::u16string(u"\xDE00\xD83D"), u"\uFFFD\uFFFD"},
        {std::u16string(u"\xD83D\xD83D\xDE00"), u"\uFFFD\U0001F600"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SanitizeUtf16(in), out);
}

TEST(JsonTest, WriterMisuseFailsWithoutAborting) {
    Log::Clear();
    EXPECT_FALSE(WriteJson([](JsonWriter& writer) { return writer.EndObject(); }));
    EXPECT_FALSE(WriteJson([](JsonWriter& writer) {
        writer.StartObject();
        return writer.Int(1);  // a value where a key belongs
    }));
    // StartArray itself succeeds here; the failure comes from the array still being open when the
    // callback returns.
    EXPECT_FALSE(WriteJson([](JsonWriter& writer) { return writer.StartArray(); }));
    EXPECT_FALSE(WriteJson([](JsonWriter&) { return false; }));
    // One line for each of the four failures above, which is why the log was cleared first.
    EXPECT_EQ(Log::ErrorLines().size(), 4u);
    EXPECT_EQ(WriteJson([](JsonWriter& writer) { return writer.Int(7); }), "7");
}

TEST(JsonTest, AssertionOutsideTheWrappersIsLoggedNotFatal) {
    Log::Clear();
    // Asking a string value for an int breaks a rapidjson assertion. Reaching the check after it
    // shows that the process goes on.
    rapidjson::Value text("not a number");
    (void)text.GetInt();
    EXPECT_FALSE(Log::ErrorLines().empty());
}

} // namespace
} // namespace engine
