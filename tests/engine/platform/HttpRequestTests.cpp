/*
 * Runs HttpRequest against a real server on the loopback address while the test drives the
 * engine's frames itself. An exchange is sent and then frames run until the request reports that
 * it is done, so the results are read after that point. Handlers run on the server's threads,
 * which is why what they record is guarded by a mutex and why a gate can hold one back. The HTTPS
 * tests use the same loop with servers that present different certificates, and they choose the
 * trusted authority through a setting shared by the whole process.
 */
#include "engine/platform/HttpRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "support/FrameLoop.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

using lumivex::test::LocalHttpServer;
using lumivex::test::RunFramesUntil;
using namespace std::chrono_literals;

// The body bound is far above what the ordinary tests receive, so these limits come into play only
// if something hangs or misbehaves.
constexpr HttpRequest::Limits kLimits{.maxBodyBytes = 64 * 1024, .connectTimeout = 5s, .totalTimeout = 15s};

// Lets a test hold a server handler until the test is over.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        // The predicate covers a gate opened before the wait began as well as spurious wakeups.
        // The 30 seconds bound the wait, so a handler cannot hang forever if the gate stays shut.
        open_.wait_for(lock, 30s, [this] { return opened_; });
    }
    void Open() {
        {
            // The flag changes under the lock so that a waiter cannot check it, find it false and
            // then miss the notification before it goes to sleep.
            std::lock_guard lock(mutex_);
            opened_ = true;
        }
        open_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool opened_ = false;
};

// Registers each route before the server starts, so no request can meet a half-built table. Tests
// pick a behaviour through the path, for example a size, a status or a number of redirects.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The authority file is static state that outlives a test, so it is cleared here instead
        // of relying on what ran before.
        HttpClient::SetCaFile({});
        // Called on a server thread. The lock keeps the test from reading these fields while they
        // are being replaced, and the list is cleared because one test posts several times.
        server.routes().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            receivedBody = req.body;
            receivedType = req.get_header_value("Content-Type");
            receivedParams.clear();
            for (const auto& [name, value] : req.params) receivedParams.emplace_back(name, value);
            res.set_content("thanks", "text/plain");
        });
        server.routes().Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            std::string all;
            // Covers each byte value once, including zero and those above 127, so a body treated
            // as a C string or as signed text would show up.
            for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
            res.set_content(all, "application/octet-stream");
        });
        server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("what went wrong", "text/plain");
        });
        // A body set in one piece is sent with its length declared, so a client can refuse it
        // before reading the content.
        server.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // A chunked answer declares no length up front, so a client has to count as the bytes
        // arrive.
        server.routes().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // Pieces are 1000 bytes and the last one is whatever remains, so the sum is
                // exactly the requested total: 50000 comes as 50 pieces.
                const std::string chunk(std::min<std::size_t>(1000, total - offset), 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // The number is how many redirects are still to come: /hop/3 goes through /hop/2 and
        // /hop/1 to /hop/0, which answers "end".
        server.routes().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) res.set_content("end", "text/plain");
            else res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server.routes().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Keeps the request unanswered until the test opens the gate, so tests can rely on the
        // exchange still being in progress.
        server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate.Wait();
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }
    // Lets a handler that is still waiting in /slow return now, so that stopping the server need
    // not sit out the gate's 30 seconds.
    void TearDown() override { gate.Open(); }

    // Sends and then ticks the engine until the request is done. Callers assert the result first,
    // because the other getters describe a finished exchange.
    bool Exchange(HttpRequest& request) {
        request.Send();
        return RunFramesUntil(engine, [&] { return request.isDone(); });
    }

    // The server goes last: the engine's client closes its kept connections first.
    LocalHttpServer server;
    Gate gate;
    Engine engine;
    // Guards the received fields below, which a server thread writes and the test reads.
    std::mutex mutex;
    std::string receivedBody;
    std::string receivedType;
    std::vector<std::pair<std::string, std::string>> receivedParams;
};

TEST_F(HttpRequestTest, PostSendsTheFieldsInOrderAndEscaped) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string body;
    };
    // A space becomes %20 and a literal plus becomes %2B, since form decoding would turn a bare
    // plus into a space. Each Cyrillic letter is two UTF-8 bytes and so gives two escapes. An
    // empty value keeps its "=", and a form without fields sends an empty body.
    const std::vector<Case> cases = {
        {{{"id", "19"}, {"language", "English"}}, "id=19&language=English"},
        {{{"language", "Русский"}, {"id", "19"}}, "language=%D0%A0%D1%83%D1%81%D1%81%D0%BA%D0%B8%D0%B9&id=19"},
        {{{"a b", "x y&z=1/+%"}, {"empty", ""}}, "a%20b=x%20y%26z%3D1%2F%2B%25&empty="},
        {{}, ""},
    };
    for (const Case& c : cases) {
        HttpForm form;
        for (const auto& [name, value] : c.fields) form.AddField(name, value);
        HttpRequest request = HttpRequest::Post(server.Url("/form"), form, kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_FALSE(request.isNetworkError()) << request.error();
        EXPECT_EQ(request.responseCode(), 200);
        EXPECT_EQ(request.text(), "thanks");
        // Taken after the exchange and held to the end of this round, as the fields belong to the
        // handler's thread as well.
        std::lock_guard lock(mutex);
        EXPECT_EQ(receivedBody, c.body);
        EXPECT_EQ(receivedType, "application/x-www-form-urlencoded");
        // The server reads back exactly what was sent.
        auto sorted = c.fields;
        // The server library keeps parameters in a map ordered by name, so the sent order is lost
        // there and the expected list is sorted to match. The order on the wire is checked through
        // the raw body above. Names within a case are distinct, so comparing names alone is
        // enough.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(receivedParams, sorted) << c.body;
    }
}

TEST_F(HttpRequestTest, GetReturnsTheBytesAsSent) {
    HttpRequest request = HttpRequest::Get(server.Url("/bytes"), kLimits);
    ASSERT_TRUE(Exchange(request));
    EXPECT_FALSE(request.isNetworkError());
    EXPECT_FALSE(request.isHttpError());
    EXPECT_TRUE(request.error().empty());
    ASSERT_EQ(request.body().size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(request.body()[static_cast<size_t>(i)], i);
}

TEST_F(HttpRequestTest, AnErrorStatusIsAnHttpErrorWithItsBody) {
    // The exchange itself succeeded, so a 404 or 500 counts as an HTTP error and not as a network
    // error, and the body the server sent stays readable.
    for (const int status : {404, 500}) {
        HttpRequest request = HttpRequest::Get(server.Url("/status/" + std::to_string(status)), kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_TRUE(request.isHttpError());
        EXPECT_FALSE(request.isNetworkError());
        EXPECT_EQ(request.responseCode(), status);
        EXPECT_NE(request.error().find(std::to_string(status)), std::string::npos) << request.error();
        EXPECT_EQ(request.text(), "what went wrong");
    }
}

TEST_F(HttpRequestTest, NothingListeningIsANetworkError) {
    // A bound socket that never listens keeps its port and refuses every connection.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, which makes the system choose a free one at bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The chosen port is read back into the same structure, in network byte order, which is why it
    // goes through ntohs before it enters the address.
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    HttpRequest request = HttpRequest::Get(url, kLimits);
    ASSERT_TRUE(Exchange(request));
    ::close(socket);
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_FALSE(request.isHttpError());
    // Without any answer there is no status, and 0 stands for that.
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_FALSE(request.error().empty());
}

TEST_F(HttpRequestTest, ABodyOverTheLimitIsRefusedWhetherItsLengthIsKnownOrNot) {
    struct Case {
        std::string path;
        std::size_t limit;
        bool refused;
    };
    // The limit is inclusive: 5000 bytes pass a limit of 5000 and fail one of 4999. A limit of 0
    // means no body bytes at all, not "unlimited". The chunked cases show that the same bound
    // holds when the size is discovered along the way.
    for (const Case& c : std::vector<Case>{{"/sized/5000", 4999, true},
                                           {"/sized/5000", 5000, false},
                                           {"/chunked/50000", 20000, true},
                                           {"/chunked/5000", 5000, false},
                                           {"/sized/1", 0, true}}) {
        HttpRequest request = HttpRequest::Get(server.Url(c.path), {.maxBodyBytes = c.limit});
        ASSERT_TRUE(Exchange(request));
        EXPECT_EQ(request.isNetworkError(), c.refused) << c.path << " " << c.limit << ": " << request.error();
        if (c.refused) {
            EXPECT_NE(request.error().find("limit of " + std::to_string(c.limit) + " bytes"), std::string::npos)
                << request.error();
            // What had arrived before the refusal is dropped, so a caller cannot mistake part of a
            // body for the whole.
            EXPECT_TRUE(request.body().empty());
        } else {
            // In the accepted cases the limit equals the size in the path, so it doubles as the
            // expected length.
            EXPECT_EQ(request.body().size(), c.limit);
        }
    }
}

TEST_F(HttpRequestTest, FollowsAtMostThreeRedirects) {
    // Three redirects are still followed; /hop/4 needs a fourth and fails, as does a loop that
    // would never end.
    HttpRequest three = HttpRequest::Get(server.Url("/hop/3"), kLimits);
    ASSERT_TRUE(Exchange(three));
    EXPECT_FALSE(three.isNetworkError()) << three.error();
    EXPECT_EQ(three.text(), "end");

    for (const char* path : {"/hop/4", "/loop"}) {
        HttpRequest request = HttpRequest::Get(server.Url(path), kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_TRUE(request.isNetworkError()) << path;
        EXPECT_NE(request.error().find("redirect"), std::string::npos) << request.error();
    }
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAreFetchedEvenThroughARedirect) {
    const std::string port = std::to_string(server.port());
    // The first three are refused for their own scheme. The last starts as ordinary HTTP and is
    // redirected to a file address, so the target of a redirect has to pass the same check.
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/x", std::string("file:///etc/passwd"),
                                   "gopher://127.0.0.1:" + port + "/x", server.Url("/to-file")}) {
        HttpRequest request = HttpRequest::Get(url, kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_TRUE(request.isNetworkError()) << url;
        EXPECT_TRUE(request.body().empty()) << url;
    }
}

TEST_F(HttpRequestTest, AnAnswerSlowerThanTheTotalTimeoutIsANetworkError) {
    // The gate stays shut during the exchange, so the 200 ms total is what ends it. The connection
    // itself succeeds, which separates this from a failure to connect.
    HttpRequest request = HttpRequest::Get(server.Url("/slow"), {.maxBodyBytes = 100, .totalTimeout = 200ms});
    ASSERT_TRUE(Exchange(request));
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
}

// Adds nothing to Component; the coroutine tests need a live component to start their routines on.
class Fetcher : public Component {};

TEST_F(HttpRequestTest, ARoutineAwaitsTheExchangeWhileFramesGoOn) {
    auto* host = GameObject::Create("host")->AddComponent<Fetcher>();
    std::string text;
    uint64_t resumedAt = 0;
    const uint64_t startedAt = engine.frameCount();
    // The lambda captures nothing on purpose: its object is a temporary that is gone when this
    // statement ends, while the routine runs on. Parameters are kept in the coroutine's own frame,
    // so the address is passed by value, and the references point to locals of the test that
    // outlive the wait.
    host->StartCoroutine([](std::string url, std::string& out, uint64_t& frame) -> Routine {
        HttpRequest request = HttpRequest::Get(url, kLimits);
        co_await request;
        // A failure is written to the text too, so the wait below ends and the comparison shows
        // the message.
        out = request.isNetworkError() ? "failed: " + request.error() : std::string(request.text());
        frame = Engine::Require().frameCount();
    }(server.Url("/hop/0"), text, resumedAt));
    EXPECT_TRUE(text.empty());
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return !text.empty(); }));
    EXPECT_EQ(text, "end");
    // A higher frame number proves that the routine was resumed by a later frame and not within
    // the call that started it.
    EXPECT_GT(resumedAt, startedAt);
    EXPECT_EQ(HttpClient::Current()->ActiveCount(), 0u);
}

TEST_F(HttpRequestTest, ARoutineThatDiesWhileWaitingEndsItsExchange) {
    GameObject* object = GameObject::Create("host");
    auto* host = object->AddComponent<Fetcher>();
    bool resumed = false;
    host->StartCoroutine([](std::string url, bool& done) -> Routine {
        HttpRequest request = HttpRequest::Get(url, kLimits);
        co_await request;
        done = true;
    }(server.Url("/slow"), resumed));
    // One frame is enough for the exchange to be counted as active, and the shut gate guarantees
    // that it cannot finish yet.
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(HttpClient::Current()->ActiveCount(), 1u);
    Object::Destroy(object);
    // The count is checked after another frame, by which the destroyed object has taken its
    // routine and the request inside it along.
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(HttpClient::Current()->ActiveCount(), 0u);
    // Now the server can answer. The extra frames give a late answer the chance to resume the dead
    // routine, which would set the flag.
    gate.Open();
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(resumed);
}

// Kept outside the fixtures because they own an Engine. With no frames to complete it, the request
// must already be done when Send returns, or a caller would wait forever.
TEST(HttpRequestWithoutEngineTest, EndsAtOnceAsANetworkError) {
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:1/", kLimits);
    request.Send();
    EXPECT_TRUE(request.isDone());
    EXPECT_TRUE(request.isNetworkError());
}

// ---- HTTPS ------------------------------------------------------------------------------

class HttpsRequestTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // Puts the process-wide authority setting back to empty, so a test authority does not stay
    // trusted in later tests.
    void TearDown() override { HttpClient::SetCaFile({}); }

    // Routes must be added before this call, as it also starts the server. The assertion inside
    // leaves this helper, not the calling test.
    static void Serve(LocalHttpServer& server) {
        server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }
    bool Exchange(HttpRequest& request) {
        request.Send();
        return RunFramesUntil(engine, [&] { return request.isDone(); });
    }

    Engine engine;
};

TEST_F(HttpsRequestTest, ACertificateFromTheGivenAuthorityIsTrustedForItsNames) {
    LocalHttpServer server("server");
    Serve(server);
    HttpClient::SetCaFile(lumivex::test::TlsFile("ca.pem").string());
    // The same certificate has to be accepted under both the numeric address and the host name.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        HttpRequest request = HttpRequest::Get(server.Url("/hello", host), kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_FALSE(request.isNetworkError()) << host << ": " << request.error();
        EXPECT_EQ(request.text(), "hello");
    }
}

TEST_F(HttpsRequestTest, ABadCertificateIsRefused) {
    struct Case {
        const char* certificate;
        const char* caFile;  // empty: the system's authorities
        const char* why;
    };
    // Each row breaks one condition: the issuer, the name, or the set of trusted authorities. The
    // last row uses the certificate that is accepted above, so the missing authority file alone
    // makes it fail.
    for (const Case& c : {Case{"rogue", "ca.pem", "an authority not trusted"},
                          Case{"wrong-host", "ca.pem", "a certificate for another name"},
                          Case{"server", "", "the local authority is not the system's"}}) {
        LocalHttpServer server(c.certificate);
        Serve(server);
        HttpClient::SetCaFile(*c.caFile ? lumivex::test::TlsFile(c.caFile).string() : std::string());
        HttpRequest request = HttpRequest::Get(server.Url("/hello"), kLimits);
        ASSERT_TRUE(Exchange(request));
        EXPECT_TRUE(request.isNetworkError()) << c.why;
        // The refusal comes during the handshake, before any HTTP answer, so there is neither a
        // status nor a body.
        EXPECT_EQ(request.responseCode(), 0) << c.why;
        EXPECT_TRUE(request.body().empty()) << c.why;
    }
}

TEST_F(HttpsRequestTest, ASecureAddressIsNeverRedirectedToPlainHttp) {
    // The plain server really serves the target page, so a failure below comes from refusing the
    // downgrade and not from a dead address.
    LocalHttpServer plain;
    plain.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("in the clear", "text/plain");
    });
    ASSERT_TRUE(plain.Start());
    LocalHttpServer secure("server");
    const std::string target = plain.Url("/hello");
    secure.routes().Get("/down", [target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target); });
    Serve(secure);
    HttpClient::SetCaFile(lumivex::test::TlsFile("ca.pem").string());

    HttpRequest request = HttpRequest::Get(secure.Url("/down"), kLimits);
    ASSERT_TRUE(Exchange(request));
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_TRUE(request.body().empty());
}

} // namespace
} // namespace engine
