/*
 * Checks the language number, the device id and the network flag that the game reads about its
 * machine. The language comes from an explicit override, then the preferred locales, then the
 * environment, and each step is used only when the one before gives nothing. The device id is made
 * once, kept in memory and stored in the data folder, so these tests point that folder at a
 * temporary one. All of it is shared state, which the fixture resets before and after each test.
 */
#include "engine/platform/DeviceInfo.h"

#include "PlatformTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ScopedEnv;

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        DeviceInfo::ResetOverrides();
        // Keeps the device-id file out of the real data folder.
        DataFolder::SetOverride(dir.path());
    }
    void TearDown() override {
        DeviceInfo::ResetOverrides();
        DataFolder::SetOverride({});
    }
    test::TempDir dir;
};

TEST_F(DeviceInfoTest, LocalesMapToTheLanguageNumbering) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"de_DE.UTF-8", 15}, {"de-DE", 15},        {"de", 15},      {"ru", 30},         {"ru_RU.UTF-8", 30},
        {"uk_UA.UTF-8", 38}, {"be_BY", 3},         {"en_US", 10},   {"en_GB.UTF-8", 10}, {"EN-us", 10},
        {"fr_CA", 14},       {"es_ES@euro", 34},   {"es-419", 34},  {"pt_BR", 28},      {"nb_NO", 26},
        {"sr_RS@latin", 31}, {"iw_IL", 17},        {"tr_TR", 37},   {"ja_JP.eucJP", 22}, {"zh_CN.UTF-8", 40},
        {"zh-Hans", 40},     {"zh-Hant-TW", 41},   {"zh_TW", 41},   {"zh_HK", 41},      {"zh", 6},
        {"C", 42},           {"C.UTF-8", 42},      {"POSIX", 42},   {"", 42},           {"xx_YY", 42},
        {"english", 42},
    };
    // Case, encoding and "@" suffix do not matter, and neither does the region for most languages.
    // Chinese is the exception: script or region picks 40 or 41, and a bare "zh" gives 6. A full
    // name such as "english" is no locale and gives 42.
    for (const auto& [locale, language] : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), language) << locale;
}

TEST_F(DeviceInfoTest, NamesAndNumbersMatch) {
    EXPECT_EQ(DeviceInfo::LanguageName(10), "English");
    EXPECT_EQ(DeviceInfo::LanguageName(30), "Russian");
    EXPECT_EQ(DeviceInfo::LanguageName(31), "SerboCroatian");
    EXPECT_EQ(DeviceInfo::LanguageName(41), "ChineseTraditional");
    EXPECT_EQ(DeviceInfo::LanguageName(42), "Unknown");
    EXPECT_EQ(DeviceInfo::LanguageName(43), "");
    EXPECT_EQ(DeviceInfo::LanguageName(-1), "");
    // The round trip covers all valid numbers, 42 for "Unknown" included, so no two of them may
    // share a name.
    for (int i = 0; i <= 42; ++i) EXPECT_EQ(DeviceInfo::LanguageFromName(DeviceInfo::LanguageName(i)), i);
    EXPECT_EQ(DeviceInfo::LanguageFromName("german"), 15);
    EXPECT_EQ(DeviceInfo::LanguageFromName("Klingon"), -1);
}

TEST_F(DeviceInfoTest, SystemLanguageComesFromOverrideThenLocalesThenEnvironment) {
    // Both outrank LANG, so they are removed to keep the settings of the test machine out of the
    // result.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 15);
    {
        ScopedEnv messagesSet("LC_MESSAGES", "fr_FR.UTF-8");
        EXPECT_EQ(DeviceInfo::SystemLanguage(), 14);
        ScopedEnv allSet("LC_ALL", "ru_RU.UTF-8");
        EXPECT_EQ(DeviceInfo::SystemLanguage(), 30);
        // "C" still wins as the strongest variable: the result is 42, with no fall back to the
        // French LC_MESSAGES.
        ScopedEnv allC("LC_ALL", "C");
        EXPECT_EQ(DeviceInfo::SystemLanguage(), 42);
    }
    {
        ScopedEnv noLang("LANG", std::nullopt);
        EXPECT_EQ(DeviceInfo::SystemLanguage(), 42);
    }

    // "eo" has no number of its own and is skipped, so the second entry decides, ahead of the
    // German LANG.
    DeviceInfo::SetPreferredLocales({"eo", "uk-UA", "en-US"});
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 38);

    EXPECT_TRUE(DeviceInfo::SetSystemLanguageOverride("German"));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 15);
    EXPECT_TRUE(DeviceInfo::SetSystemLanguageOverride("spanish"));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 34);
    // The override takes locales as well as language names.
    EXPECT_TRUE(DeviceInfo::SetSystemLanguageOverride("ru_RU"));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 30);
    EXPECT_TRUE(DeviceInfo::SetSystemLanguageOverride("Unknown"));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 42);
    // A rejected name leaves the previous override in place. The result is still 42, whereas a
    // cleared override would give 38 from the preferred locales.
    EXPECT_FALSE(DeviceInfo::SetSystemLanguageOverride("Klingon"));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 42);
    // Empty text removes the override, and the preferred locales count again.
    EXPECT_TRUE(DeviceInfo::SetSystemLanguageOverride(""));
    EXPECT_EQ(DeviceInfo::SystemLanguage(), 38);
}

TEST_F(DeviceInfoTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = DeviceInfo::UniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(test::ReadFile(dir / "device-id"), id + "\n");
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);

    DeviceInfo::ResetOverrides();  // forgets the cached id; the file brings it back
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);

    test::TempDir other;
    // A different folder means a different id, even though the first is still in memory, and the
    // missing folders are made on the way.
    DataFolder::SetOverride(other / "nested" / "data");
    const std::string otherId = DeviceInfo::UniqueIdentifier();
    EXPECT_NE(otherId, id);
    EXPECT_EQ(test::ReadFile(other / "nested/data/device-id"), otherId + "\n");

    DeviceInfo::SetUniqueIdentifierOverride("test-device");
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), "test-device");
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(DeviceInfoTest, MalformedIdFileIsReplaced) {
    // Neither 32 characters long nor hexadecimal, so it is not accepted as an id and the file is
    // overwritten.
    test::WriteFile(dir / "device-id", "not-hex\n");
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(test::ReadFile(dir / "device-id"), id + "\n");
}

TEST_F(DeviceInfoTest, UnwritableDataFolderGivesAnIdForThisRun) {
    // A plain file stands where the folder should be, so the id cannot be stored.
    test::WriteFile(dir / "file", "x");
    DataFolder::SetOverride(dir / "file");
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // With nothing on disk, only the copy in memory can keep the id the same for the rest of the
    // run.
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    // Two requests but one error, as the second is answered from memory.
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
}

TEST_F(DeviceInfoTest, NetworkReachabilityIsSettable) {
    EXPECT_TRUE(DeviceInfo::IsNetworkReachable());
    DeviceInfo::SetNetworkReachable(false);
    EXPECT_FALSE(DeviceInfo::IsNetworkReachable());
    // The reset covers the network flag too, not just the language and the id.
    DeviceInfo::ResetOverrides();
    EXPECT_TRUE(DeviceInfo::IsNetworkReachable());
}

} // namespace
} // namespace engine
