// The files of deploy/ agree with each other and with the server: the instances' flags are ones the server
// takes, on the ports nginx sends the lists to, and the systemd unit passes systemd's own checks.
#include "server/ServerOptions.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>

#include "../engine/platform/PlatformTestSupport.h"

namespace {

using lumivex::test::ServerProcess;

const std::filesystem::path kDeploy = std::filesystem::path(LUMIVEX_SOURCE_DIR) / "deploy";

// The flags of an environment file as systemd hands them over: $LUMIVEX_PACKSERVER_FLAGS split at spaces.
std::vector<std::string> FlagsOf(const std::filesystem::path& envFile) {
    std::stringstream in(engine::test::ReadFile(envFile));
    for (std::string line; std::getline(in, line);) {
        const std::string key = "LUMIVEX_PACKSERVER_FLAGS=";
        if (!line.starts_with(key)) continue;
        std::stringstream words(line.substr(key.size()));
        std::vector<std::string> flags;
        for (std::string word; words >> word;) flags.push_back(word);
        return flags;
    }
    return {};
}

std::optional<std::string> Captured(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return std::nullopt;
    return match[1].str();
}

TEST(DeployFilesTest, TheInstancesFlagsSuitTheServerAndTheNginxInFrontOfThem) {
    const std::string nginx = engine::test::ReadFile(kDeploy / "nginx/lumivex-packs.conf");
    ASSERT_FALSE(nginx.empty());
    const auto upstream = Captured(nginx, R"(upstream lumivex_packserver \{([^}]*)\})");
    ASSERT_TRUE(upstream);
    const auto serverName = Captured(nginx, R"(server_name ([^;]+);)");
    ASSERT_TRUE(serverName);
    // An instance gives every open connection a thread: idle ones kept by nginx would starve new requests.
    EXPECT_EQ(upstream->find("keepalive"), std::string::npos) << "nginx must not keep idle connections to the instances";

    for (const char* file : {"packserver-1.env", "packserver-2.env"}) {
        const std::vector<std::string> flags = FlagsOf(kDeploy / "systemd" / file);
        ASSERT_FALSE(flags.empty()) << file;
        std::string error;
        const auto options = ServerOptions::Parse(flags, &error);
        ASSERT_TRUE(options) << file << ": " << error;
        EXPECT_TRUE(options->plainHttp) << file << ": TLS ends at nginx";
        EXPECT_EQ(options->host, "127.0.0.1") << file << ": plain HTTP only on loopback";
        EXPECT_NE(upstream->find("server 127.0.0.1:" + std::to_string(options->port) + " "), std::string::npos)
            << file << ": nginx does not send the lists to port " << options->port;
        EXPECT_EQ(options->publicBaseUrl, "https://" + *serverName + "/lumivex/pack/images")
            << file << ": the lists must send players to the pictures nginx serves";
    }
    EXPECT_NE(FlagsOf(kDeploy / "systemd/packserver-1.env"), FlagsOf(kDeploy / "systemd/packserver-2.env"));
}

// systemd-analyze checks the unit offline: every key known, and the sandbox as tight as it says.
TEST(DeployFilesTest, TheUnitPassesSystemdsChecks) {
    const std::string analyze = "/usr/bin/systemd-analyze";
    if (::access(analyze.c_str(), X_OK) != 0) GTEST_SKIP() << "systemd-analyze is not installed";
    engine::test::TempDir dir;
    // An instance of the template, starting the binary of this build, with the drop-in for HTTPS.
    std::string unit = engine::test::ReadFile(kDeploy / "systemd/lumivex-packserver@.service");
    const std::string installed = "/usr/local/bin/lumivex-packserver";
    const std::size_t at = unit.find("ExecStart=" + installed);
    ASSERT_NE(at, std::string::npos);
    unit.replace(at + 10, installed.size(), ServerProcess::Binary());
    const std::filesystem::path instance = dir / "lumivex-packserver@1.service";
    engine::test::WriteFile(instance, unit);
    engine::test::WriteFile(dir / "lumivex-packserver@1.service.d/tls.conf",
                            engine::test::ReadFile(kDeploy / "systemd/tls.conf"));

    const ServerProcess::Run verify = ServerProcess::RunToEnd(analyze, {"verify", instance.string()});
    EXPECT_EQ(verify.exitCode, 0) << verify.errors;
    EXPECT_EQ(verify.errors + verify.output, "") << "systemd finds fault with the unit";

    // Exposure is 0 (locked down) to 10 (nothing restricted); the unit scores 1.2 now.
    const ServerProcess::Run security =
        ServerProcess::RunToEnd(analyze, {"security", "--offline=yes", "--threshold=15", "--no-pager", instance.string()});
    EXPECT_EQ(security.exitCode, 0) << "the sandbox has been loosened:\n" << security.output << security.errors;
    for (const char* setting : {"NoNewPrivileges=", "ProtectSystem=", "PrivateTmp=", "ProtectHome=", "User=/DynamicUser="})
        EXPECT_NE(security.output.find("✓ " + std::string(setting)), std::string::npos) << setting << "\n" << security.output;
}

} // namespace
