/*
 * Runs the pack server as a process of its own and judges it from outside: by exit code, printed
 * text and answers to real requests. The start-up test feeds it bad command lines and expects each
 * run to end with a telling message. The fixture's tests start a server on a port the system
 * picks, wait for its address, then send requests while ticking an engine so that the answers
 * arrive. The list answer supplies the picture URLs that the HTTPS test downloads next.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/ImageWork.h"
#include "engine/platform/Json.h"
#include "engine/platform/FileIo.h"
#include "support/FrameLoop.h"
#include "support/LocalHttpServer.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../engine/platform/PlatformTestSupport.h"

namespace {

using lumivex::test::RunFramesUntil;
using lumivex::test::ServerProcess;
using lumivex::test::TlsFile;
using namespace std::chrono_literals;

const std::string kPacks = LUMIVEX_PACK_DIR;
const std::string kContent = std::string(LUMIVEX_SOURCE_DIR) + "/content";

// Certificate and key are named apart so that a case can pair files that don't match:
// TlsArgs("server", "rogue") passes server.pem with rogue.key.
std::vector<std::string> TlsArgs(const std::string& cert = "server", const std::string& key = "server") {
    return {"--cert", TlsFile(cert + ".pem").string(), "--key", TlsFile(key + ".key").string()};
}

// Takes the first list by value, so the caller's list stays as it was and calls can be nested. The
// arguments of b follow those of a.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A loopback port held open by a listener of the test's own.
class TakenPort {
public:
    TakenPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 1);
        // getsockname reads this as the room available and writes back the size used. The call is
        // how the test learns which port the system picked.
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Closing the socket gives the port up, so the object has to outlive every run that expects
    // the port to be in use.
    ~TakenPort() { ::close(socket_); }
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST(PackServerBinaryTest, StartUpProblemsAreClearAndStopTheStart) {
    engine::test::TempDir dir;
    engine::test::WriteFile(dir / "garbage.key", "not a key");
    // A pack folder with one pack missing.
    std::filesystem::create_directories(dir / "packs");
    // Flags is the pack left out, which is why the matching case expects Flags_0.jpg to be
    // reported. Links avoid copying the picture folders.
    for (const char* folder : {"Cities", "Personality", "Nature", "Music", "Movies", "Literature"})
        std::filesystem::create_directory_symlink(std::filesystem::path(kPacks) / folder, dir / "packs" / folder);
    TakenPort taken;
    // Stays running until the test ends, because the last case needs its port to be occupied by a
    // live pack server.
    ServerProcess holder(Join({"--packs", kPacks, "--listen", "127.0.0.1:0", "--read-timeout", "1"}, TlsArgs()));
    const std::string held = holder.WaitForAddress();
    ASSERT_FALSE(held.empty()) << holder.errors();

    struct Case {
        const char* why;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Port 0 keeps these cases from failing over a port that happens to be busy, which would hide
    // the problem they are about.
    const std::vector<std::string> listen = {"--listen", "127.0.0.1:0"};
    const std::vector<Case> cases = {
        {"no pack folder given", {}, 2, "--packs DIR is needed"},
        {"an unknown option", {"--packs", kPacks, "--verbose"}, 2, "unknown option --verbose"},
        {"no certificate", Join({"--packs", kPacks}, listen), 2, "--cert FILE and --key FILE are needed"},
        {"every address without a public address", Join({"--packs", kPacks, "--listen", "0.0.0.0:0"}, TlsArgs()), 2,
         "--public-base-url is needed"},
        {"a missing pack folder", Join({"--packs", (dir / "nowhere").string()}, TlsArgs()), 1, "does not exist"},
        {"a missing content folder", Join({"--packs", kPacks, "--content", (dir / "nowhere").string()}, TlsArgs()), 1,
         "the content folder"},
        {"a pack without its pictures", Join(Join({"--packs", (dir / "packs").string()}, listen), TlsArgs()), 1,
         "Flags_0.jpg is missing"},
        {"a missing certificate",
         Join(Join({"--packs", kPacks}, listen), {"--cert", (dir / "none.pem").string(), "--key", TlsFile("server.key").string()}),
         1, "cannot read the certificate"},
        {"a key that is no key",
         Join(Join({"--packs", kPacks}, listen), {"--cert", TlsFile("server.pem").string(), "--key", (dir / "garbage.key").string()}),
         1, "cannot read the key"},
        {"another certificate's key", Join(Join({"--packs", kPacks}, listen), TlsArgs("server", "rogue")), 1,
         "does not belong to the certificate"},
        {"a port in use", Join({"--packs", kPacks, "--listen", "127.0.0.1:" + std::to_string(taken.port())}, TlsArgs()),
         1, "in use"},
        {"a port another pack server serves",
         Join({"--packs", kPacks, "--listen", "127.0.0.1:" + held.substr(held.rfind(':') + 1)}, TlsArgs()), 1, "in use"},
    };
    for (const Case& c : cases) {
        const ServerProcess::Run run = ServerProcess::RunToEnd(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.why << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.why << ": " << run.errors;
        // A refused start must not announce an address, or something waiting for that line would
        // take the server to be up.
        EXPECT_EQ(run.output.find("listening"), std::string::npos) << c.why;
    }
    const ServerProcess::Run help = ServerProcess::RunToEnd({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--public-base-url"), std::string::npos);
}

class EngineAgainstServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The client has to trust the test authority before the first HTTPS request. The setting
        // belongs to the class and not to this engine, so TearDown resets it for later tests.
        engine::HttpClient::SetCaFile(TlsFile("ca.pem").string());
    }
    void TearDown() override { engine::HttpClient::SetCaFile({}); }

    // True means only that the request finished within the frame loop's time limit. It may still
    // have failed, so callers check the network and HTTP errors themselves.
    bool Exchange(engine::HttpRequest& request) {
        request.Send();
        return RunFramesUntil(engine, [&] { return request.isDone(); });
    }

    // The pack list of `id` in `language`, read into doc.
    void RequestList(const std::string& base, const char* id, const char* language, rapidjson::Document& doc) {
        engine::HttpForm form;
        form.AddField("id", id);
        form.AddField("language", language);
        engine::HttpRequest list =
            engine::HttpRequest::Post(base + "/lumivex/pack/get-image-list", form, {.maxBodyBytes = 256 * 1024});
        // A failed assertion here leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to avoid reading an unfilled doc.
        ASSERT_TRUE(Exchange(list));
        ASSERT_FALSE(list.isNetworkError() || list.isHttpError()) << list.error();
        ASSERT_TRUE(engine::ParseJson(list.text(), doc));
    }

    engine::Engine engine;
};

TEST_F(EngineAgainstServerTest, DownloadsAListAndItsPicturesOverHttps) {
    // A short read timeout: stopping waits for the client's kept connection to time out.
    ServerProcess server(Join({"--packs", kPacks, "--listen", "127.0.0.1:0", "--read-timeout", "1"}, TlsArgs()));
    const std::string base = server.WaitForAddress();
    ASSERT_FALSE(base.empty()) << server.errors();
    ASSERT_TRUE(base.starts_with("https://127.0.0.1:")) << base;

    rapidjson::Document doc;
    ASSERT_NO_FATAL_FAILURE(RequestList(base, "21", "French", doc));
    ASSERT_EQ(doc["images"].Size(), 100u);

    // The first and last entries are enough to show that numbering starts at 0 and ends at 99. The
    // size check above makes index 99 valid to read.
    for (const rapidjson::SizeType index : {0u, 99u}) {
        const std::string url = doc["images"][index]["url"].GetString();
        EXPECT_EQ(url, base + "/lumivex/pack/images/Movies/Movies_" + std::to_string(index) + ".jpg");
        engine::HttpRequest picture = engine::HttpRequest::Get(url, {.maxBodyBytes = 4 * 1024 * 1024});
        ASSERT_TRUE(Exchange(picture));
        ASSERT_FALSE(picture.isNetworkError() || picture.isHttpError()) << picture.error();
        const auto onDisk = engine::FileIo::ReadBytes(kPacks + "/Movies/Movies_" + std::to_string(index) + ".jpg");
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(picture.body(), *onDisk);

        std::shared_ptr<engine::Bitmap> decoded;
        // Kept apart from decoded so that a failed decode, which leaves the bitmap null, ends the
        // wait at once and fails on the next check instead of running into the timeout.
        bool answered = false;
        engine::ImageWork::DecodeAsync(picture.body(), engine::ImageWork::kMaxSide,
                                       [&](std::shared_ptr<engine::Bitmap> bitmap, std::string) {
                                           decoded = std::move(bitmap);
                                           answered = true;
                                       });
        ASSERT_TRUE(RunFramesUntil(engine, [&] { return answered; }));
        ASSERT_TRUE(decoded);
        EXPECT_GT(decoded->width, 0);
    }

    // Stopping comes before the output is read, so the request lines of the whole run can be
    // looked for.
    EXPECT_EQ(server.Stop(), 0) << "a stop signal ends it cleanly";
    const std::string& out = server.output();
    EXPECT_NE(out.find(" POST /lumivex/pack/get-image-list 200 "), std::string::npos) << out;
    EXPECT_NE(out.find(" GET /lumivex/pack/images/Movies/Movies_99.jpg 200 "), std::string::npos) << out;
}

TEST_F(EngineAgainstServerTest, BehindAProxyItSpeaksPlainHttpAndListsThePublicAddress) {
    // The public address replaces everything before the pack folder, including the
    // /lumivex/pack/images part seen in the HTTPS test. Its trailing slash must not be doubled in
    // the listed URLs.
    ServerProcess server({"--packs", kPacks, "--listen", "127.0.0.1:0", "--read-timeout", "1", "--plain-http", "--public-base-url",
                          "https://cdn.example/lumivex/"});
    // This is the address the server listens on, not the public one, so the list request never
    // leaves the machine.
    const std::string base = server.WaitForAddress();
    ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << base << server.errors();

    rapidjson::Document doc;
    ASSERT_NO_FATAL_FAILURE(RequestList(base, "18", "German", doc));
    EXPECT_STREQ(doc["images"][5]["url"].GetString(), "https://cdn.example/lumivex/Personality/Personality_5.jpg");
}

} // namespace
