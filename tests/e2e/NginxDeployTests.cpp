// The deployment of deploy/nginx: real nginx, run as this user from a temporary folder with the shipped
// server block (only its addresses, paths and two timeouts changed), in front of two real pack-server
// instances on loopback ports, and the engine's HTTP client downloading a pack through it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/Json.h"
#include "support/FrameLoop.h"
#include "support/LocalHttpServer.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <chrono>
#include <thread>

#include "../engine/platform/PlatformTestSupport.h"

namespace {

using lumivex::test::RunFramesUntil;
using lumivex::test::ServerProcess;
using lumivex::test::TlsFile;
using namespace std::chrono_literals;

// The pack folder and the source root are fixed at build time. The same kPacks is given to the
// instances, written into nginx's configuration and read directly by the download test, so all
// three see the same files.
const std::string kPacks = LUMIVEX_PACK_DIR;
const std::string kContent = std::string(LUMIVEX_SOURCE_DIR) + "/content";
const std::filesystem::path kShippedConfig = std::filesystem::path(LUMIVEX_SOURCE_DIR) / "deploy/nginx/lumivex-packs.conf";

// Tries the two sbin folders before PATH, since an ordinary user's PATH often leaves them out. The
// empty string means no executable was found, and SetUp then skips the test.
std::string NginxBinary() {
    std::vector<std::string> dirs = {"/usr/sbin", "/usr/local/sbin"};
    if (const char* path = std::getenv("PATH")) {
        std::stringstream in(path);
        // Splits PATH at its colons. An empty entry is dropped, because with "/nginx" appended it
        // would name a file in the root folder.
        for (std::string dir; std::getline(in, dir, ':');)
            if (!dir.empty()) dirs.push_back(dir);
    }
    for (const std::string& dir : dirs)
        if (::access((dir + "/nginx").c_str(), X_OK) == 0) return dir + "/nginx";
    return {};
}

// Returns a connected descriptor that the caller must close, or -1 with nothing left open.
// StartNginx uses it to probe for the listening port, and TlsTrickle builds its TLS session on it.
int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // Bounds a failing test only.
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// A port nothing listens on now; nginx cannot be handed port 0.
int FreePort() {
    // Binds with sin_port still zero, so the system picks the port, then reads the choice back and
    // lets it go. Another process can take the port before nginx binds it, which is why SetUp
    // makes up to three attempts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Resumes the search one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A TLS connection through which a test sends bytes as slowly as it likes.
class TlsTrickle {
public:
    // Connects and finishes the TLS handshake at once. Any failure leaves connected_ false and
    // possibly ssl_ null, so a test must check connected() before it calls Send or ClosedByServer.
    explicit TlsTrickle(int port) : context_(SSL_CTX_new(TLS_client_method())) {
        fd_ = ConnectLoopback(port);
        if (fd_ < 0 || !context_) return;
        SSL_CTX_load_verify_locations(context_, TlsFile("ca.pem").c_str(), nullptr);
        // With peer verification on, SSL_connect fails unless the server's certificate chains to
        // the test CA loaded above.
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        SSL_set_tlsext_host_name(ssl_, "localhost");
        connected_ = SSL_connect(ssl_) == 1;
    }
    ~TlsTrickle() {
        // The session goes before its context. SSL_set_fd does not give the descriptor to OpenSSL,
        // so it is closed here separately, also when the constructor returned early.
        if (ssl_) SSL_free(ssl_);
        if (context_) SSL_CTX_free(context_);
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would free the same session and context and close the same descriptor a second time.
    TlsTrickle(const TlsTrickle&) = delete;
    TlsTrickle& operator=(const TlsTrickle&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // Whether the server ended the connection (within the socket's bound); what it said on the way goes to *said.
    bool ClosedByServer(std::string* said) {
        char buffer[4096];
        for (;;) {
            // Blocks until data, an end or the 10 second receive timeout of ConnectLoopback. That
            // is well above the 1 second limits WriteConfig gives nginx, so a cut-off by nginx
            // shows up before the timeout.
            const int n = SSL_read(ssl_, buffer, sizeof buffer);
            if (n > 0) {
                said->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // Anything but the socket's timeout is the server ending it (with or without a TLS goodbye).
            const int why = SSL_get_error(ssl_, n);
            // The socket is a blocking one, so a read that would have to wait can end this way
            // only through its receive timeout; EAGAIN or EWOULDBLOCK in errno marks that case.
            const bool timedOut = (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_SYSCALL) &&
                                  (errno == EAGAIN || errno == EWOULDBLOCK);
            return !timedOut;
        }
    }

private:
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

// Each test gets its own folder, two instances and one nginx. The two sides need each other's
// addresses: the instances are started with nginx's address as their public base, and nginx's
// configuration names the ports the instances got. So the order is fixed: choose nginx's port,
// start the instances, write the configuration, start nginx.
class NginxDeployTest : public ::testing::Test {
protected:
    void SetUp() override {
        nginx_ = NginxBinary();
        // A skip ends SetUp here and the test body does not run, but TearDown still does.
        if (nginx_.empty()) GTEST_SKIP() << "nginx is not installed (Debian's nginx package; scripts/setup.sh installs it)";
        engine::Log::SetEcho(false);
        // The CA file is a static setting of the client, not part of this fixture, so TearDown has
        // to clear it again.
        engine::HttpClient::SetCaFile(TlsFile("ca.pem").string());

        // nginx's port first: the instances list the pictures at nginx's address.
        for (int attempt = 0; attempt < 3 && !nginxProcess_; ++attempt) {
            port_ = FreePort();
            base_ = "https://127.0.0.1:" + std::to_string(port_);
            // A new port changes base_, which running instances were given on their command line,
            // so a further attempt has to replace them too. On the first attempt both lists are
            // empty.
            for (auto& instance : instances_) instance->Stop();
            instances_.clear();
            upstreams_.clear();
            StartInstances();
            // An ASSERT inside a helper returns from that helper alone; without this check SetUp
            // would go on and index upstreams_ that were never filled.
            if (HasFatalFailure()) return;
            StartNginx();
            if (HasFatalFailure()) return;
        }
        // Reached with no process when every attempt lost its port to someone else; other start
        // failures have returned above.
        ASSERT_TRUE(nginxProcess_) << "nginx did not start:\n" << engine::test::ReadFile(dir_ / "error.log");
    }

    // Also runs after a skipped or failed SetUp, so nginxProcess_ may be null and instances_ may
    // hold fewer than two.
    void TearDown() override {
        // nginx first: its kept connections would hold the instances' stop.
        if (nginxProcess_) {
            EXPECT_EQ(nginxProcess_->Stop(), 0) << engine::test::ReadFile(dir_ / "error.log");
        }
        for (auto& instance : instances_) instance->Stop();
        engine::HttpClient::SetCaFile({});
    }

    void StartInstances() {
        for (int i = 0; i < 2; ++i) {
            // Port 0 lets the system choose, so two instances never ask for the same port; the
            // real address is known once WaitForAddress returns it.
            auto instance = std::make_unique<ServerProcess>(std::vector<std::string>{
                "--packs", kPacks, "--content", kContent, "--listen", "127.0.0.1:0", "--plain-http", "--public-base-url",
                base_ + "/lumivex/pack/images"});
            const std::string address = instance->WaitForAddress();
            ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address << instance->errors();
            upstreams_.push_back(address.substr(std::string("http://").size()));
            // Stored together with its address, so instances_[i] and upstreams_[i] belong to each
            // other. An instance that gave no address is destroyed with the local pointer instead.
            instances_.push_back(std::move(instance));
        }
    }

    // The shipped server block with this run's addresses; every piece replaced must be found, so a change
    // to the shipped file cannot leave the test running something else.
    void WriteConfig() {
        std::string config = engine::test::ReadFile(kShippedConfig);
        ASSERT_FALSE(config.empty()) << kShippedConfig;
        // The pairs are applied in order, each to the text the earlier ones left. An empty
        // replacement removes the IPv6 listener, so nginx listens on the one loopback port chosen
        // for this run.
        const std::vector<std::pair<std::string, std::string>> swaps = {
            {"127.0.0.1:8081", upstreams_[0]},
            {"127.0.0.1:8082", upstreams_[1]},
            {"listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(port_) + " ssl http2;"},
            {"listen [::]:443 ssl http2;", ""},
            {"/etc/nginx/tls/packs.example.com.pem", TlsFile("server.pem").string()},
            {"/etc/nginx/tls/packs.example.com.key", TlsFile("server.key").string()},
            {"/srv/lumivex/packs/", kPacks + "/"},
            {"/var/log/nginx/lumivex-packs.access.log", (dir_ / "access.log").string()},
            // Short, so that the trickling test need not wait long.
            {"client_header_timeout 10s;", "client_header_timeout 1s;"},
            {"client_body_timeout 10s;", "client_body_timeout 1s;"},
        };
        for (const auto& [from, to] : swaps) {
            const std::size_t at = config.find(from);
            ASSERT_NE(at, std::string::npos) << "the shipped nginx configuration has no \"" << from << "\"";
            config.replace(at, from.size(), to);
            // Searches the whole text again after the replacement, so each piece must occur
            // exactly once, and no replacement may contain the text it replaces.
            ASSERT_EQ(config.find(from), std::string::npos) << "\"" << from << "\" is in it twice";
        }
        engine::test::WriteFile(dir_ / "lumivex-packs.conf", config);

        const std::string d = dir_.path().string();
        std::string main;
        // A master run by root hands its workers to another user; here they stay this one.
        if (::geteuid() == 0)
            if (const passwd* user = ::getpwuid(::geteuid())) main += "user " + std::string(user->pw_name) + ";\n";
        // The shipped file holds a server block, which nginx accepts only inside http, so this
        // small main file wraps it. All temporary paths and logs point into the test's folder,
        // because the built-in locations may not be writable for this user.
        main += "worker_processes 2;\n"
                "error_log " + d + "/error.log warn;\n"
                "events { worker_connections 256; }\n"
                "http {\n"
                "    client_body_temp_path " + d + "/temp/body;\n"
                "    proxy_temp_path " + d + "/temp/proxy;\n"
                "    fastcgi_temp_path " + d + "/temp/fastcgi;\n"
                "    uwsgi_temp_path " + d + "/temp/uwsgi;\n"
                "    scgi_temp_path " + d + "/temp/scgi;\n"
                "    access_log " + d + "/access.log;\n"
                "    include " + d + "/lumivex-packs.conf;\n"
                "}\n";
        engine::test::WriteFile(dir_ / "nginx.conf", main);
        // nginx creates the last folder of each temporary path itself but not the parent, so
        // "temp" must exist before it starts.
        std::filesystem::create_directories(dir_ / "temp");
    }

    // Ends in one of three ways: nginx accepts connections and nginxProcess_ is set; the port was
    // taken and nginxProcess_ stays null without a failure, so SetUp tries again; or a fatal
    // failure shows the log.
    void StartNginx() {
        WriteConfig();
        if (HasFatalFailure()) return;
        const std::string d = dir_.path().string();
        // "daemon off" keeps the master in the foreground, so the process started here is the one
        // that Stop later ends. The -e option sends errors to the test's log even before the
        // configuration is read.
        auto process = std::make_unique<ServerProcess>(
            nginx_, std::vector<std::string>{"-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log", "-g",
                                             "daemon off; pid " + d + "/nginx.pid;"});
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Stops polling as soon as nginx exits, so a bad configuration fails quickly instead of
        // using up the 20 seconds.
        while (std::chrono::steady_clock::now() < deadline && process->running()) {
            // A plain TCP connection is enough to show that the port is open; no TLS handshake is
            // made.
            const int fd = ConnectLoopback(port_);
            if (fd >= 0) {
                ::close(fd);
                nginxProcess_ = std::move(process);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        // A port taken meanwhile is tried again with another; anything else is a broken configuration.
        const std::string log = engine::test::ReadFile(dir_ / "error.log") + process->errors();
        ASSERT_NE(log.find("Address already in use"), std::string::npos) << "nginx did not start:\n" << log;
    }

    // Runs engine frames until the request is done. True means that it finished, not that it
    // succeeded: a 404 also returns true, so callers check the status or the error flags
    // themselves.
    bool Exchange(engine::HttpRequest& request) {
        request.Send();
        return RunFramesUntil(engine_, [&] { return request.isDone(); });
    }

    engine::HttpRequest ListRequest(int id, const std::string& language) {
        engine::HttpForm form;
        form.AddField("id", std::to_string(id));
        form.AddField("language", language);
        return engine::HttpRequest::Post(base_ + "/lumivex/pack/get-image-list", form, {.maxBodyBytes = 256 * 1024});
    }

    // Matches method, path and status together, so a list that was refused does not count.
    std::size_t ListLines(std::size_t instance) {
        return Count(instances_[instance]->output(), " POST /lumivex/pack/get-image-list 200 ");
    }

    // An instance writes its access line after the answer has left, so a busy machine can show the
    // answer before the line: wait a moment for the count expected.
    std::size_t ListLinesOnceThere(std::size_t instance, std::size_t expected) {
        return LinesOnceThere([&] { return ListLines(instance); }, expected);
    }
    std::size_t AllListLinesOnceThere(std::size_t expected) {
        return LinesOnceThere([&] { return ListLines(0) + ListLines(1); }, expected);
    }
    // Polls every 10 ms and returns once the count reaches expected, or whatever it is after 5
    // seconds. The result can be below or above expected, so the caller still has to compare it.
    template <typename CountLines>
    static std::size_t LinesOnceThere(CountLines count, std::size_t expected) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::size_t lines = count();
        while (lines < expected && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = count();
        }
        return lines;
    }

    // Members are destroyed in reverse order, so nginx and the instances go before the folder that
    // holds their configuration and logs. Keep dir_ ahead of the processes.
    engine::test::TempDir dir_;
    engine::Engine engine_;
    std::string nginx_;
    int port_ = 0;
    // Scheme, host and port without a trailing slash; paths appended to it begin with one.
    std::string base_;
    std::vector<std::string> upstreams_;
    std::vector<std::unique_ptr<ServerProcess>> instances_;
    std::unique_ptr<ServerProcess> nginxProcess_;
};

TEST_F(NginxDeployTest, DownloadsAPackThroughNginxWhichSharesTheListsAndServesThePictures) {
    engine::HttpRequest list = ListRequest(19, "English");
    ASSERT_TRUE(Exchange(list));
    ASSERT_FALSE(list.isNetworkError() || list.isHttpError()) << list.responseCode() << " " << list.error();
    rapidjson::Document doc;
    ASSERT_TRUE(engine::ParseJson(list.text(), doc));
    const auto& images = doc["images"];
    ASSERT_EQ(images.Size(), 100u);

    // The list must keep the numeric order of the files: entry 0 is Nature_0.jpg and entry 99 is
    // Nature_99.jpg.
    for (rapidjson::SizeType i = 0; i < images.Size(); ++i) {
        const std::string name = "Nature/Nature_" + std::to_string(i) + ".jpg";
        const std::string url = images[i]["url"].GetString();
        ASSERT_EQ(url, base_ + "/lumivex/pack/images/" + name);
        engine::HttpRequest picture = engine::HttpRequest::Get(url, {.maxBodyBytes = 4 * 1024 * 1024});
        ASSERT_TRUE(Exchange(picture)) << url;
        ASSERT_FALSE(picture.isNetworkError() || picture.isHttpError()) << url << ": " << picture.error();
        // Compares with the file on disk byte for byte, so a picture cut short or altered on its
        // way through nginx fails.
        const auto onDisk = engine::FileIo::ReadBytes(kPacks + "/" + name);
        ASSERT_TRUE(onDisk) << name;
        ASSERT_EQ(picture.body(), *onDisk) << name << " came changed";
    }

    // More lists: the two instances take turns.
    for (const auto& [id, language] : std::vector<std::pair<int, std::string>>{{21, "French"}, {18, "German"}, {19, "Russian"}}) {
        engine::HttpRequest another = ListRequest(id, language);
        ASSERT_TRUE(Exchange(another));
        EXPECT_FALSE(another.isNetworkError() || another.isHttpError()) << id << " " << language << ": " << another.error();
    }
    // One list above and three in the loop make four. Waiting for the sum first matters, because
    // the counts per instance below are read without waiting.
    EXPECT_EQ(AllListLinesOnceThere(4), 4u);
    EXPECT_GE(ListLines(0), 1u) << instances_[0]->output();
    EXPECT_GE(ListLines(1), 1u) << instances_[1]->output();
    for (auto& instance : instances_)
        EXPECT_EQ(instance->output().find(" GET "), std::string::npos) << "nginx serves the pictures itself:\n"
                                                                        << instance->output();
    const std::string access = engine::test::ReadFile(dir_ / "access.log");
    // Together with the absence of GET in the instances' output, this shows that nginx answered
    // every picture request, each one once.
    EXPECT_EQ(Count(access, "\"GET /lumivex/pack/images/Nature/"), 100u) << access;
}

TEST_F(NginxDeployTest, AStoppedInstanceLeavesTheListsToTheOther) {
    // Both answer first; then one goes away.
    for (int i = 0; i < 2; ++i) {
        // Two lists in a row are expected to land on different instances; the exact counts below
        // fail if one of them took both.
        engine::HttpRequest list = ListRequest(19, "English");
        ASSERT_TRUE(Exchange(list));
        ASSERT_FALSE(list.isNetworkError() || list.isHttpError()) << list.error();
    }
    ASSERT_EQ(ListLinesOnceThere(0, 1), 1u);
    ASSERT_EQ(ListLinesOnceThere(1, 1), 1u);
    // nginx is not told of the stop and still has this address among its upstreams, so it has to
    // find out from failed connections.
    EXPECT_EQ(instances_[1]->Stop(), 0);

    for (int i = 0; i < 4; ++i) {
        engine::HttpRequest list = ListRequest(20, "Spanish");
        ASSERT_TRUE(Exchange(list));
        // The client must not notice the dead instance: an error page from nginx for even one of
        // the four lists fails here.
        EXPECT_FALSE(list.isNetworkError() || list.isHttpError()) << i << ": " << list.responseCode() << " " << list.error();
    }
    // The running instance had one line already, and all four later lists must be added to it: 1 +
    // 4 = 5.
    EXPECT_EQ(ListLinesOnceThere(0, 5), 5u) << instances_[0]->output();
}

// Each case is sent through nginx and must come back with exactly the given status, which tells
// apart a wrong method, a body too large and a path that is not served.
TEST_F(NginxDeployTest, RefusesWhatIsNotAListRequestOrAPackPicture) {
    struct Case {
        const char* why;
        bool post;
        std::string path;
        std::size_t bodyBytes;
        long status;
    };
    // A bodyBytes of 0 stands for the ordinary small form, not for an empty body. In the encoded
    // paths %2e is a dot and %2F a slash, so "..%2F" is "../" once decoded.
    const std::vector<Case> cases = {
        {"the list by GET", false, "/lumivex/pack/get-image-list", 0, 405},
        {"a list body over the limit", true, "/lumivex/pack/get-image-list", 8 * 1024, 413},
        {"a pack the instances do not have", true, "/lumivex/pack/get-image-list", 0, 404},
        {"a picture by POST", true, "/lumivex/pack/images/Nature/Nature_0.jpg", 0, 403},
        {"a picture that is not there", false, "/lumivex/pack/images/Nature/Nature_100.jpg", 0, 404},
        {"another file of the pack folder", false, "/lumivex/pack/images/.lumivex-packs.manifest", 0, 404},
        {"a folder listing", false, "/lumivex/pack/images/Nature/", 0, 404},
        {"an encoded climb", false, "/lumivex/pack/images/Nature/%2e%2e%2f%2e%2e%2f%2e%2e%2fetc/passwd", 0, 404},
        {"an encoded climb to a hidden file", false, "/lumivex/pack/images/Nature/..%2F.lumivex-packs.manifest", 0, 404},
        {"a picture name with a dot in its folder", false, "/lumivex/pack/images/Nat.ure/Nature_0.jpg", 0, 404},
        {"anything else", false, "/", 0, 404},
    };
    for (const Case& c : cases) {
        engine::HttpForm form;
        if (c.bodyBytes > 0) {
            // One field of 8192 digits: with its name in front, the body is a few bytes longer
            // than 8 KiB.
            form.AddField("id", std::string(c.bodyBytes, '1'));
        } else {
            // No instance has a pack 4242, so the well-formed request gets its 404. The same form
            // is built for the GET cases, which do not send it.
            form.AddField("id", "4242");
            form.AddField("language", "English");
        }
        engine::HttpRequest request = c.post ? engine::HttpRequest::Post(base_ + c.path, form, {.maxBodyBytes = 64 * 1024})
                                             : engine::HttpRequest::Get(base_ + c.path, {.maxBodyBytes = 64 * 1024});
        ASSERT_TRUE(Exchange(request)) << c.why;
        EXPECT_EQ(request.responseCode(), c.status) << c.why << ": " << request.error() << " " << request.text();
        // A passwd file normally has a line starting with "root:", so this catches its contents in
        // an answer whatever the status was.
        EXPECT_EQ(request.text().find("root:"), std::string_view::npos) << c.why;
    }
}

TEST_F(NginxDeployTest, ATricklingClientIsCutOff) {
    struct Case {
        const char* why;
        std::string sent;
    };
    // The first request lacks the blank line that ends the headers, so the header timeout applies.
    // The second announces 40 body bytes and sends 10, "id=19&lang", so the body timeout applies.
    const std::vector<Case> cases = {
        {"half a request line and headers", "POST /lumivex/pack/get-image-list HTTP/1.1\r\nHost: localhost\r\n"},
        {"whole headers and part of the body",
         "POST /lumivex/pack/get-image-list HTTP/1.1\r\nHost: localhost\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 40\r\n\r\nid=19&lang"},
    };
    for (const Case& c : cases) {
        // A new connection for each case, since the server is expected to end the one before.
        TlsTrickle client(port_);
        ASSERT_TRUE(client.connected()) << c.why;
        ASSERT_TRUE(client.Send(c.sent)) << c.why;
        std::string said;
        EXPECT_TRUE(client.ClosedByServer(&said)) << c.why << ": still open; it said " << said;
        // Being closed is not enough: a server that answered the unfinished request with success
        // and then hung up would also count as closed.
        EXPECT_EQ(said.find("HTTP/1.1 200"), std::string::npos) << c.why;
    }
    // Nothing of it reached the instances.
    for (auto& instance : instances_) EXPECT_EQ(instance->output().find("POST"), std::string::npos) << instance->output();
}

} // namespace
