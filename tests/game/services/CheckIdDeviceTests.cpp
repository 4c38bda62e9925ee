// Which devices count as the team's test devices.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"
#include "game/data/BuildSettings.h"
#include "game/services/CheckIdDevice.h"

namespace {

class CheckIdDeviceTest : public ::testing::Test {
protected:
    // Runs before the runner member is destroyed and also after a failed assertion, so the
    // identifier of one test does not reach the next.
    ~CheckIdDeviceTest() override { engine::DeviceInfo::ResetOverrides(); }
    // A copy created and through its first frame on a device with this identifier.
    void OnDevice(const std::string& id) {
        // The identifier must be in place before the frame below, because a copy compares it in
        // its first frame and not when it is created.
        engine::DeviceInfo::SetUniqueIdentifierOverride(id);
        engine::GameObject::Create("CheckIdDevice")->AddComponent<CheckIdDevice>();
        runner.Frames(1);
    }
    engine::HeadlessRunner runner{engine::HeadlessRunner::Options{}};
};

std::string Entry(size_t i) { return std::string(BuildSettings::kAnalyticsTestDevices[i].second); }

std::string SwapCase(std::string id) {
    // The character goes to isupper as unsigned char, because a negative value is not allowed
    // there. Digits come out unchanged, so the result differs from the input only when the
    // identifier has a letter.
    for (char& c : id) c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
    return id;
}

TEST_F(CheckIdDeviceTest, TheTableHoldsFourteenUpperCaseIdsOfThirtyTwoDigitsAndOneLowerCaseOfForty) {
    int short32 = 0, long40 = 0;
    for (const auto& [label, id] : BuildSettings::kAnalyticsTestDevices) {
        const bool hex = id.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
        EXPECT_TRUE(hex) << label;
        // Upper case is tested as the absence of small letters a to f, so an identifier made of
        // digits alone would count as well.
        if (id.size() == 32 && id.find_first_of("abcdef") == std::string_view::npos) ++short32;
        if (id.size() == 40 && id.find_first_of("ABCDEF") == std::string_view::npos) ++long40;
    }
    EXPECT_EQ(short32, 14);
    EXPECT_EQ(long40, 1);
    // The adverts' list holds every one of them.
    for (const auto& [label, id] : BuildSettings::kAnalyticsTestDevices)
        EXPECT_NE(std::find(BuildSettings::kAdTestDevices.begin(), BuildSettings::kAdTestDevices.end(), id),
                  BuildSettings::kAdTestDevices.end())
            << label;
}

TEST_F(CheckIdDeviceTest, TheFirstAndLastEntriesAreTestDevicesAndACaseOnlyDifferenceIsNot) {
    struct Case {
        const char* name;
        std::string id;
        bool test;
    };
    // Fifteen entries make 14 the last index. The identifier is compared as a whole and with its
    // case: the first entry with a 0 added has 33 digits and is no match, although it begins with
    // one.
    const Case cases[] = {
        {"first entry", Entry(0), true},
        {"last entry", Entry(14), true},
        {"first entry in lower case", SwapCase(Entry(0)), false},
        {"last entry in upper case", SwapCase(Entry(14)), false},
        {"first entry and one more digit", Entry(0) + "0", false},
        {"an ordinary device", "0123456789abcdef0123456789abcdef", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnDevice(c.id);
        // The same answer is read in three ways, through the class, through the current copy and
        // from the shared field, and they must agree.
        EXPECT_EQ(CheckIdDevice::IsTestDevice(), c.test);
        EXPECT_EQ(CheckIdDevice::I()->ThereAreTestID(), c.test);
        EXPECT_EQ(CheckIdDevice::result, c.test);
    }
}

TEST_F(CheckIdDeviceTest, BeforeTheFirstFrameNoDeviceIsATestDeviceAndAfterItsSceneTheAnswerStays) {
    engine::DeviceInfo::SetUniqueIdentifierOverride(Entry(0));
    // The device already has a listed identifier, so the false answer comes from the comparison
    // not having run.
    EXPECT_FALSE(CheckIdDevice::IsTestDevice());  // no copy yet
    engine::GameObject* holder = engine::GameObject::Create("CheckIdDevice");
    holder->AddComponent<CheckIdDevice>();
    EXPECT_FALSE(CheckIdDevice::IsTestDevice());  // created, before its first frame
    runner.Frames(1);
    EXPECT_TRUE(CheckIdDevice::IsTestDevice());
    engine::Object::Destroy(holder);
    runner.Frames(1);
    // The copy is gone but the answer stays, because it is held by the class and not by the
    // object.
    EXPECT_EQ(CheckIdDevice::I(), nullptr);
    EXPECT_TRUE(CheckIdDevice::IsTestDevice());
    // A new copy empties the table until its own first frame.
    engine::GameObject::Create("CheckIdDevice")->AddComponent<CheckIdDevice>();
    // Creating a copy takes the earlier true back at once, so code that asks between creation and
    // first frame gets false even on a test device.
    EXPECT_FALSE(CheckIdDevice::IsTestDevice());
    runner.Frames(1);
    EXPECT_TRUE(CheckIdDevice::IsTestDevice());
}

} // namespace
