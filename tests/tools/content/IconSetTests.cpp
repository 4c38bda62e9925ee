// Icon sets in Iconify's form: icons, aliases with their own box and flips, and ids that cannot name
// another file.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/IconSet.h"

namespace {

// The set gives a box of 24 by 24, and "wide" replaces only the width. The aliases cover a chain
// of two steps (box-again, box, square), a flip, a quarter turn and a loop that never reaches an
// icon.
constexpr const char* kSet = R"({
  "prefix": "test", "width": 24, "height": 24,
  "icons": {
    "square": {"body": "<path d=\"M0 0h24v24H0z\"/>"},
    "wide": {"body": "<path d=\"M0 0h48v24H0z\"/>", "width": 48}
  },
  "aliases": {
    "box": {"parent": "square"},
    "box-again": {"parent": "box"},
    "mirrored": {"parent": "wide", "hFlip": true},
    "turned": {"parent": "square", "rotate": 1},
    "loop-a": {"parent": "loop-b"},
    "loop-b": {"parent": "loop-a"}
  }
})";

// Parses anew at each call. If that fails, the test is marked as failed and gets an empty set.
IconSet Set() {
    std::string error;
    std::optional<IconSet> set = IconSet::Parse(kSet, &error);
    EXPECT_TRUE(set) << error;
    return set.value_or(IconSet{});
}

TEST(IconSetTest, AnIconGivesAStandaloneSvgWithTheSetsBox) {
    const std::optional<std::string> svg = Set().Svg("square");
    ASSERT_TRUE(svg);
    EXPECT_EQ(*svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><path d=\"M0 0h24v24H0z\"/></svg>");
    // The width 48 is the icon's own and the height 24 comes from the set.
    EXPECT_NE(Set().Svg("wide")->find("viewBox=\"0 0 48 24\""), std::string::npos);
}

TEST(IconSetTest, AliasesResolveThroughChainsAndKeepTheirTransformations) {
    const IconSet set = Set();
    EXPECT_EQ(set.Svg("box-again"), set.Svg("square"));
    const std::string mirrored = set.Svg("mirrored").value_or("");
    // The scale turns x into -x, so the drawing would lie between -48 and 0; moving it by 48, the
    // width of "wide", brings it back into the box.
    EXPECT_NE(mirrored.find("<g transform=\"translate(48 0) scale(-1 1)\">"), std::string::npos) << mirrored;
    const std::string turned = set.Svg("turned").value_or("");
    // One step of rotation is 90 degrees, turned about 12 12, the middle of the 24 by 24 box.
    EXPECT_NE(turned.find("<g transform=\"rotate(90 12 12)\">"), std::string::npos) << turned;
}

TEST(IconSetTest, MissingIconsAndAliasLoopsGiveNothing) {
    const IconSet set = Set();
    EXPECT_FALSE(set.Svg("round"));
    // The two aliases name each other, so the lookup has to stop by itself.
    EXPECT_FALSE(set.Svg("loop-a"));
    EXPECT_FALSE(set.Has("loop-b"));
    std::string error;
    // The key is there but holds a number, which counts as having no icons object.
    EXPECT_FALSE(IconSet::Parse("{\"icons\": 3}", &error));
    EXPECT_NE(error.find("no \"icons\" object"), std::string::npos);
    EXPECT_FALSE(IconSet::Parse("not json", &error));
}

TEST(IconLibraryTest, IdsNameASetByAPlainPrefixOnly) {
    EXPECT_EQ(IconLibrary::SplitId("noto:dog-face"), std::make_pair(std::string("noto"), std::string("dog-face")));
    for (const char* id : {"dog", ":dog", "noto:", "../x:dog", "No to:dog", "a/b:c"})
        EXPECT_FALSE(IconLibrary::SplitId(id)) << id;
}

TEST(IconLibraryTest, TheInstalledSetsHoldThePicturesOfTheTables) {
    IconLibrary icons;
    std::string error;
    EXPECT_TRUE(icons.Svg("noto:cat-face", &error)) << error;
    EXPECT_TRUE(icons.Svg("flag:fr-4x3", &error)) << error;
    // The two failures have different messages: here the set is found but lacks the icon, while
    // further down the set itself is absent.
    EXPECT_FALSE(icons.Svg("noto:no-such-picture", &error));
    EXPECT_NE(error.find("has no icon"), std::string::npos);
    EXPECT_FALSE(icons.Svg("missing:cat", &error));
    EXPECT_NE(error.find("not installed"), std::string::npos);
}

} // namespace
