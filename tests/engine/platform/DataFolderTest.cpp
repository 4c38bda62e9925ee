/*
 * Checks where the game's data folder lies, when it is created and which names may be used inside
 * it. An override wins over XDG_DATA_HOME, which wins over HOME; the tests set these through
 * scoped variables and a temporary folder. Setting a path creates nothing, while Ensure and
 * CreateFolder touch the disk and explain a failure through their error text. Join only builds a
 * path, under looser rules than CreateFolder, which takes a single plain name.
 */
#include "engine/platform/DataFolder.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ScopedEnv;

class DataFolderTest : public ::testing::Test {
protected:
    // The override is shared state and would otherwise point later tests at a deleted folder.
    void TearDown() override { DataFolder::SetOverride({}); }
    test::TempDir dir;
};

TEST_F(DataFolderTest, FolderComesFromOverrideThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::Path(), "/xdg/data/lumivex");
        DataFolder::SetOverride(dir / "custom");
        // The override is used as it stands; only the default locations get the "lumivex" folder
        // appended.
        EXPECT_EQ(DataFolder::Path(), dir / "custom");
        EXPECT_EQ(DataFolder::DefaultPath(), "/xdg/data/lumivex");
        DataFolder::SetOverride({});
    }
    // Unset, empty and relative values all count as missing, so the path falls back to HOME.
    for (const std::optional<std::string>& xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                                  std::optional<std::string>("relative/data")}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(DataFolder::Path(), "/home/player/.local/share/lumivex");
    }
}

TEST_F(DataFolderTest, EnsureCreatesOnDemandAndReportsAFileInTheWay) {
    DataFolder::SetOverride(dir / "a" / "b");
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    std::string error;
    EXPECT_TRUE(DataFolder::Ensure(&error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(DataFolder::Ensure());

    test::WriteFile(dir / "plain", "x");
    DataFolder::SetOverride(dir / "plain");
    EXPECT_FALSE(DataFolder::Ensure(&error));
    EXPECT_NE(error.find((dir / "plain").string()), std::string::npos) << error;
}

TEST_F(DataFolderTest, JoinAcceptsOnlyNamesThatStayInside) {
    DataFolder::SetOverride(dir.path());
    // Only a part that is exactly ".." is refused, so "..." and "a..b" are ordinary names. "./a"
    // comes back with its dot, as the path is not normalised.
    for (const char* ok : {"device-id", "pictures/Nature/3.jpg", "./a", "...", "a..b", "..hidden"})
        EXPECT_EQ(DataFolder::Join(ok), dir / ok) << ok;
    // "a/../b" is refused although it would resolve inside the folder, and a backslash separates
    // parts just like a slash. The last name needs its length given, or the string would end at
    // the NUL.
    for (const std::string& bad :
         {std::string(""), std::string("/etc/passwd"), std::string(".."), std::string("../x"), std::string("a/../b"),
          std::string("a/.."), std::string("a\\..\\b"), std::string("a\0b", 3)})
        EXPECT_EQ(DataFolder::Join(bad), std::nullopt) << bad;
}

TEST_F(DataFolderTest, CreateFolderMakesOnlyPlainNamesDirectlyInside) {
    DataFolder::SetOverride(dir / "data");
    std::string error;
    const auto made = DataFolder::CreateFolder("Nature", &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(*made, dir / "data" / "Nature");
    EXPECT_TRUE(std::filesystem::is_directory(*made));
    EXPECT_TRUE(DataFolder::CreateFolder("Nature")) << "an existing folder is fine";

    // Stricter than Join: "a/b" is a valid path there but not a plain name here.
    for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("../Nature"), std::string("/tmp"), std::string("a\\b"),
                                   std::string("Nat\0ure", 7)}) {
        // Cleared so that a message from the previous name cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(DataFolder::IsPlainName(name)) << name;
        EXPECT_FALSE(DataFolder::CreateFolder(name, &error)) << name;
        EXPECT_NE(error.find("not a plain folder name"), std::string::npos) << error;
        EXPECT_EQ(error.find('\0'), std::string::npos) << "the reason prints the NUL as text";
    }
    // "../Nature" would have appeared here, next to data.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << "only data/ was made";

    test::WriteFile(dir / "data" / "Music", "a file in the way");
    EXPECT_FALSE(DataFolder::CreateFolder("Music", &error));
    EXPECT_NE(error.find("Music"), std::string::npos) << error;

    std::filesystem::create_directory(dir / "elsewhere");
    // The link leads to a real folder, so a check that follows links would accept it. The link
    // itself must be noticed.
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "data" / "Flags");
    EXPECT_FALSE(DataFolder::CreateFolder("Flags", &error));
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(DataFolderDisplayTest, TheHomeFolderShowsAsATildeOnlyWhenThePathLiesInsideIt) {
    const test::ScopedEnv home("HOME", "/home/ana");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/ana/.local/share/lumivex/lumivex.log", "~/.local/share/lumivex/lumivex.log"},
        {"/home/ana", "/home/ana"},
        {"/home/anabel/lumivex.log", "/home/anabel/lumivex.log"},
        {"/tmp/lumivex/lumivex.log", "/tmp/lumivex/lumivex.log"},
    };
    // The home folder itself stays unshortened, and "/home/anabel" shows that a shared beginning
    // is not enough: the match must end at a slash.
    for (const auto& c : cases) EXPECT_EQ(DataFolder::ForDisplay(c.path), c.shown) << c.path;
}

} // namespace
} // namespace engine
