/*
 * Checks how resource names without an extension are turned into files in a list of folders. The
 * fixture builds two folders with overlapping names and hands them to Resources, which is shared
 * state and is reset after each test. A missing name gives nothing and stays quiet, while a name
 * that could lead outside the folders or a picture that cannot be decoded also logs an error.
 */
#include "engine/platform/Resources.h"

#include "PlatformTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::WriteFile;

// The file set holds the conflicts the tests need: English has two extensions in the first folder
// and a copy in the second, Click has a different extension in each, and secret.txt lies beside
// both folders.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        WriteFile(first / "Localization/English.csv", "key,text\n");
        WriteFile(first / "Localization/English.txt", "the csv wins\n");
        WriteFile(first / "Tables/Levels.json", "[1,2]");
        // The length is given because the first byte is a NUL, which would otherwise end the
        // string at once.
        WriteFile(first / "Data/Blob.bytes", std::string("\x00\x01\xFF", 3));
        WriteFile(first / "Notes/Readme.md", "markdown");
        WriteFile(first / "Bom.txt", "\xEF\xBB\xBFwith bom");
        WriteFile(first / "Sounds/Click.mp3", "mp3");
        WriteFile(second / "Sounds/Click.wav", "wav");
        WriteFile(second / "Localization/German.txt", "from the second folder");
        WriteFile(second / "Localization/English.txt", "shadowed by the first folder");
        WriteFile(dir / "secret.txt", "outside");
        Resources::SetFolders({first, second});
    }
    void TearDown() override { Resources::ResetFolders(); }

    // Must stay above first and second, whose initial values use it: members are initialized in
    // the order they are declared.
    test::TempDir dir;
    std::filesystem::path first = dir / "resources";
    std::filesystem::path second = dir / "generated";
};

TEST_F(ResourcesTest, TextsAndBytesAreFoundWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("Localization/English"), "key,text\n");
    EXPECT_EQ(Resources::LoadText("Localization/German"), "from the second folder");
    EXPECT_EQ(Resources::LoadText("Tables/Levels"), "[1,2]");
    EXPECT_EQ(Resources::LoadText("Notes/Readme"), "markdown");
    EXPECT_EQ(Resources::LoadText("Bom"), "with bom");
    EXPECT_EQ(Resources::LoadBytes("Data/Blob"), (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
    // Bytes come as they are stored, 3 of byte order mark and 8 of text, whereas LoadText above
    // drops the mark.
    EXPECT_EQ(Resources::LoadBytes("Bom")->size(), 11u);
    EXPECT_TRUE(Resources::Exists("Localization/English"));
    EXPECT_TRUE(Resources::Exists("Sounds/Click"));
    // The first folder has only Click.mp3, which is not in the list, so the search goes on to the
    // second. With an empty list, as below, any extension will do and the first folder wins.
    EXPECT_EQ(Resources::FindFile("Sounds/Click", {".ogg", ".wav"}), second / "Sounds/Click.wav");
    EXPECT_EQ(Resources::FindFile("Sounds/Click", {}), first / "Sounds/Click.mp3");
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(ResourcesTest, MissingResourcesGiveNothingQuietly) {
    // "Localization" is a folder and not a file, and "Sounds/Click.mp3" names an existing file but
    // with its extension, which is not part of a resource name.
    for (const char* path : {"Localization/Klingon", "Nowhere/At/All", "Localization", "Sounds/Click.mp3"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(path), std::nullopt);
        EXPECT_EQ(Resources::LoadImage(path), nullptr);
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_TRUE(Resources::FindFile(path, {".wav"}).empty());
    }
    EXPECT_TRUE(Resources::FindFile("Sounds/Click", {".ogg"}).empty());
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheFoldersAreRefused) {
    const std::string absolute = (dir / "secret").string();
    // The last name has its length given, 8, so that the NUL and the x after it are part of it.
    for (const std::string& path : {std::string("../secret"), std::string("Localization/../../secret"),
                                    std::string(".."), absolute, std::string(""), std::string("..\\secret"),
                                    std::string("secret\0x", 8)}) {
        SCOPED_TRACE(path);
        Log::Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(path), std::nullopt);
        EXPECT_EQ(Resources::LoadImage(path), nullptr);
        EXPECT_FALSE(Resources::Exists(path));
        // One line for each of the four calls above. The log is cleared for each path, so the
        // count does not add up over the loop.
        EXPECT_EQ(Log::ErrorLines().size(), 4u);
    }
}

TEST_F(ResourcesTest, ImagesDecodeAndBrokenOnesLogOnce) {
    Bitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    // Two pixels of four bytes each, red and a half transparent blue. PNG loses nothing, so the
    // decoded bytes can be compared exactly.
    bitmap.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const std::vector<uint8_t> png = ImageCodec::EncodePng(bitmap);
    WriteFile(first / "Images/Dot.png", std::string(png.begin(), png.end()));
    WriteFile(first / "Images/Broken.png", "not a picture");

    const std::shared_ptr<Bitmap> loaded = Resources::LoadImage("Images/Dot");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, bitmap.rgba);
    EXPECT_TRUE(Log::ErrorLines().empty());

    // The file is found, so unlike a missing picture this logs a line, and the line names the
    // file.
    EXPECT_EQ(Resources::LoadImage("Images/Broken"), nullptr);
    const std::vector<std::string> errors = Log::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.png"), std::string::npos);
}

TEST(ResourcesDefaultsTest, DefaultFoldersAreSourceThenGenerated) {
    // The order matters, because a name present in both folders is taken from the first.
    EXPECT_EQ(Resources::DefaultFolders(),
              (std::vector<std::filesystem::path>{LUMIVEX_RESOURCE_DIR, LUMIVEX_GENERATED_RESOURCE_DIR}));
}

} // namespace
} // namespace engine
