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
