/*
 * Checks FileIo against real temporary folders that hold an ordinary file beside symbolic links, a
 * FIFO and a directory. One test reads the same tree by full path and then by a path relative to a
 * folder; the other plants a link where the atomic writer puts its temporary file.
 */
#include "engine/platform/FileIo.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace engine {
namespace {

using test::TempDir;

// Reads never follow a symbolic link, never wait on a FIFO and never take more than their bound.
TEST(FileIoTest, ReadsOnlyRegularFilesWithinTheirBound) {
    TempDir dir;
    TempDir outside;
    test::WriteFile(outside / "secret.txt", "outside the folder");
    test::WriteFile(dir / "pack/real.jpg", "picture");
    std::filesystem::create_symlink(outside / "secret.txt", dir / "pack/link.jpg");
    std::filesystem::create_directory_symlink(outside.path(), dir / "linked");
    ASSERT_EQ(::mkfifo((dir / "pack/fifo.jpg").c_str(), 0600), 0);

    EXPECT_EQ(FileIo::ReadText(dir / "pack/real.jpg"), std::optional<std::string>("picture"));
    EXPECT_FALSE(FileIo::ReadText(dir / "pack/link.jpg"));
    EXPECT_FALSE(FileIo::ReadText(dir / "pack/fifo.jpg"));  // returns at once, no writer needed
    EXPECT_FALSE(FileIo::ReadText(dir / "pack"));
    // "picture" is 7 bytes, so a bound of 3 refuses the whole read instead of returning "pic",
    // while a bound of 7 still fits.
    EXPECT_FALSE(FileIo::ReadText(dir / "pack/real.jpg", 3));
    EXPECT_TRUE(FileIo::ReadText(dir / "pack/real.jpg", 7));

    struct Case {
        const char* relative;
        bool read;
    };
    // The folder read is stricter about the path itself: a linked parent directory, a ".." step
    // that would land back inside, an absolute path and an empty one all fail, while "." and
    // doubled slashes are accepted.
    for (const Case c : {Case{"pack/real.jpg", true}, Case{"./pack//real.jpg", true}, Case{"pack/link.jpg", false},
                         Case{"pack/fifo.jpg", false}, Case{"linked/secret.txt", false},
                         Case{"pack/../pack/real.jpg", false}, Case{"/etc/hostname", false}, Case{"", false}}) {
        EXPECT_EQ(FileIo::ReadBytesInFolder(dir.path(), c.relative).has_value(), c.read) << c.relative;
    }
}

TEST(FileIoTest, AtomicWriteDoesNotFollowALinkLeftAtItsTemporaryName) {
    TempDir dir;
    TempDir outside;
    test::WriteFile(outside / "victim", "untouched");
    const std::filesystem::path target = dir / "id.txt";
    std::filesystem::create_symlink(outside / "victim", target.string() + ".tmp-" + std::to_string(::getpid()));
    ASSERT_TRUE(FileIo::WriteAtomically(target, std::string_view("new")));
    EXPECT_EQ(test::ReadFile(target), "new");
    EXPECT_EQ(test::ReadFile(outside / "victim"), "untouched");
}

} // namespace
} // namespace engine
