#include "engine/platform/InstallLayout.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"

namespace engine {
namespace {

// An installed tree (prefix/bin beside prefix/share/NAME) and the shapes that are not one.
TEST(InstallLayoutTest, TheSharedFolderIsBesideTheProgramsFolderOnlyWhenItIsAFolder) {
    test::TempDir dir;
    const auto prefix = dir.path() / "usr";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "games");
    std::filesystem::create_directories(prefix / "share" / "lumivex");
    test::WriteFile(prefix / "share" / "lumivex-packserver", "a file, not a folder");

    EXPECT_EQ(InstallLayout::SharedFolder(prefix / "bin", "lumivex"), std::filesystem::canonical(prefix / "share/lumivex"));
    // Debian's /usr/games is as deep as /usr/bin.
    EXPECT_EQ(InstallLayout::SharedFolder(prefix / "games", "lumivex"), std::filesystem::canonical(prefix / "share/lumivex"));
    EXPECT_TRUE(InstallLayout::SharedFolder(prefix / "bin", "lumivex-packserver").empty());
    EXPECT_TRUE(InstallLayout::SharedFolder(prefix / "bin", "other").empty());
    EXPECT_TRUE(InstallLayout::SharedFolder(prefix, "lumivex").empty());
    EXPECT_TRUE(InstallLayout::SharedFolder({}, "lumivex").empty());
    EXPECT_TRUE(InstallLayout::SharedFolder(prefix / "bin", "").empty());
}

TEST(InstallLayoutTest, TheProgramsFolderIsThatOfTheRunningBinary) {
    const std::filesystem::path folder = InstallLayout::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "lumivex_tests"));
    // A build folder has no share/ of its own, so a build keeps its compiled-in resource folders.
    EXPECT_TRUE(InstallLayout::SharedFolder("lumivex").empty());
}

} // namespace
} // namespace engine
