/*
 * Checks how the program's options are parsed, by handing argument lists straight to
 * CommandLine::Parse. A good list gives a result whose fields hold the options; a bad one gives an
 * empty result and a message in the error string. The tests therefore assert the result before
 * reading its fields, and on a refusal look at the message instead.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, TheCaFileAndAnHttpsPackServerAreTaken) {
    std::string error;
    const auto cl = CommandLine::Parse({"--pack-server", "https://127.0.0.1:9443", "--ca-file", "/tmp/ca.pem"}, &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->packServer, "https://127.0.0.1:9443");
    EXPECT_EQ(cl->caFile, "/tmp/ca.pem");
}

TEST(CommandLineTest, APackServerThatIsNotHttpsIsRefused) {
    // The last address has the right scheme but nothing after it, and is refused like the others.
    for (const char* url : {"http://127.0.0.1:9443", "ftp://host", "127.0.0.1:9443", "https://"}) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({"--pack-server", url}, &error)) << url;
        EXPECT_NE(error.find("https://"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--ca-file"}, &error));
    EXPECT_NE(error.find("needs a value"), std::string::npos);
}

TEST(CommandLineTest, VersionIsAFlagOfItsOwn) {
    std::string error;
    const auto cl = CommandLine::Parse({"--version"}, &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->version);
    EXPECT_FALSE(cl->help);
    EXPECT_NE(CommandLine::Usage().find("--version"), std::string::npos);
}

} // namespace

namespace {

TEST(CommandLineTest, TheLocalServicesOptionsAreTakenAndABadFillOrAnEmptyDeviceIsRefused) {
    std::string error;
    const auto cl = CommandLine::Parse(
        {"--ads", "fail:Network error", "--device-id", "F00DBABE0123456789ABCDEF01234567", "--app-services-unavailable"},
        &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->ads, "fail:Network error");
    EXPECT_EQ(cl->deviceId, "F00DBABE0123456789ABCDEF01234567");
    EXPECT_TRUE(cl->appServicesUnavailable);
    // With no arguments the parse still succeeds, and both options are at their unset values.
    const auto plain = CommandLine::Parse({}, &error);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->ads.empty());
    EXPECT_FALSE(plain->appServicesUnavailable);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--ads", "sometimes"}, {"--ads", "random:x"}, {"--ads"}, {"--device-id", ""}}) {
        // The string is shared by the whole loop, so without clearing it an earlier message could
        // pass for this refusal.
        error.clear();
        EXPECT_FALSE(CommandLine::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
