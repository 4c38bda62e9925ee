/*
 * Checks how the pack list address is put together from a base that can be replaced, and that pack
 * numbers and folder names lead to each other.
 */
#include "game/data/BuildSettings.h"
#include "game/data/PackNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildSettingsTest, ThePackListAddressJoinsTheBaseWithoutADoubleSlash) {
    EXPECT_EQ(BuildSettings::PackListUrl(), std::string(BuildSettings::kPackServerBaseUrl) + "/lumivex/pack/get-image-list");
    // With no slash, one or two at its end, the base must give the same address.
    for (const char* base : {"https://127.0.0.1:9443", "https://127.0.0.1:9443/", "https://127.0.0.1:9443//"}) {
        BuildSettings::SetPackServerBaseUrl(base);
        EXPECT_EQ(BuildSettings::PackListUrl(), "https://127.0.0.1:9443/lumivex/pack/get-image-list") << base;
    }
    BuildSettings::SetPackServerBaseUrl("");
    EXPECT_EQ(BuildSettings::PackServerBaseUrl(), BuildSettings::kPackServerBaseUrl);
}

TEST(PackNumbersTest, EveryDownloadedFolderHasItsNumberBothWays) {
    EXPECT_EQ(PackNumbers::IdOf("Nature"), 19);
    EXPECT_EQ(PackNumbers::IdOf("Flags"), 23);
    EXPECT_EQ(PackNumbers::IdOf("Animals"), std::nullopt);
    // Folder names are matched with their letter case, so nature is not Nature.
    EXPECT_EQ(PackNumbers::IdOf("nature"), std::nullopt);
    // Walking the table itself covers entries added later, and a number or folder used twice would
    // fail one of the two directions.
    for (const PackNumbers::Entry& e : PackNumbers::kEntries) {
        EXPECT_EQ(PackNumbers::FolderOf(e.id), e.folder);
        EXPECT_EQ(PackNumbers::IdOf(e.folder), e.id);
    }
    EXPECT_EQ(PackNumbers::FolderOf(16), std::nullopt);
}

} // namespace
