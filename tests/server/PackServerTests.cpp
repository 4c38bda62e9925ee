/*
 * Runs a real pack server on loopback and checks what comes back over the wire: lists against the
 * content tables, pictures against the pack files, then refusals, timeouts and access lines. Each
 * fixture test has a server of its own, bound to a free port and run on a second thread, which
 * must be stopped before it is joined. The catalog is shared by them all. Requests are written out
 * as text through RawHttp, so a test can send broken ones. The backlog test binds without running
 * the server, and the log entry test needs none.
 */
#include "server/PackServer.h"

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"
#include "server/ListRequest.h"
#include "support/RawHttp.h"
#include "tools/content/ContentReader.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <thread>

namespace {

using lumivex::test::RawHttp;

// Both the catalog and WordsOf read these tables, so the words served and the words expected have
// one source.
const std::filesystem::path kContent = std::filesystem::path(LUMIVEX_SOURCE_DIR) / "content";
const std::filesystem::path kPacks = LUMIVEX_PACK_DIR;

// The catalog of the real content and the build's packs, read once for the whole file.
const PackCatalog& Catalog() {
    // Being static, it outlives the servers that the tests create from it.
    static const std::optional<PackCatalog> catalog = [] {
        std::string error;
        auto loaded = PackCatalog::Load(kContent, kPacks, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return *catalog;
}

// The words the content tables give a pack folder's levels in one language.
std::vector<std::string> WordsOf(const std::string& folder, LanguageId language) {
    ContentProblems problems;
    // Read straight from the tables and not through the catalog, so the expected words don't come
    // from the object under test.
    const content::Model model = ContentReader::Read(kContent, problems);
    std::vector<std::string> words;
    // An unknown folder gives an empty list, which the caller's check for 100 words turns into a
    // failure.
    const content::Category* category = model.CategoryOfFolder(engine::Utf8To16(folder));
    if (!category) return words;
    // The words follow the category's level order, so a word's index is also the id its entry has
    // in the list. A level without a word in the language adds nothing and would shift the ones
    // after it; the caller's count catches that.
    for (const std::size_t index : category->levels)
        for (const content::Word& word : model.levels[index].words)
            if (word.language == language) words.push_back(engine::Utf16To8(word.text));
    return words;
}

// Gives each test a fresh server, log and port, so that one test's access lines or held
// connections can't reach another.
class PackServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackServer::Settings settings;
        settings.plainHttp = true;
        // One second keeps the slow client test short; the other tests send their requests whole
        // and don't come near it.
        settings.readTimeoutSeconds = 1;
        settings.publicBaseUrl = publicBase;
        std::string error;
        server = PackServer::Create(Catalog(), settings, log, &error);
        ASSERT_TRUE(server) << error;
        // Port 0 lets the system pick a free one, so test runs side by side don't collide. The
        // tests read the choice from server->port().
        ASSERT_TRUE(server->Bind("127.0.0.1", 0, &error)) << error;
        // Run blocks while the server is serving, so it needs its own thread.
        thread = std::thread([this] { server->Run(); });
        // The first exchange waits for the listener.
        for (int i = 0; i < 500 && !RawHttp(server->port()).connected(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Also runs when an assertion in SetUp has failed, so the server may be null and the thread
    // not started. Stop has to come first: join waits for Run to return, and destroying a thread
    // that is still joinable would end the program.
    void TearDown() override {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }

    // The head is handed over without its closing blank line, and the body separately. The type
    // and target can be replaced to spoil one part of an otherwise good request.
    std::string PostList(const std::string& body, const std::string& type = "application/x-www-form-urlencoded",
                         const std::string& target = ListRequest::kPath) {
        return RawHttp::Exchange(server->port(), "POST " + target + " HTTP/1.1\r\nContent-Type: " + type + "\r\n",
                                 body);
    }
    std::string Get(const std::string& target, const std::string& method = "GET") {
        return RawHttp::Exchange(server->port(), method + " " + target + " HTTP/1.1\r\n");
    }

    const std::string publicBase = "https://cdn.example/packs";
    // The server writes its access lines here. Members are destroyed in reverse order, so standing
    // before server keeps the stream alive for as long as the server is.
    std::ostringstream log;
    std::unique_ptr<PackServer> server;
    std::thread thread;
};

TEST_F(PackServerTest, TheListHasEveryLevelInOrderWithItsWordAndPictureAddress) {
    struct Case {
        int id;
        const char* folder;
        const char* language;
        LanguageId languageId;
    };
    // Three packs in three languages, so an answer that ignored either field would show up as
    // wrong words or addresses.
    for (const Case& c : {Case{19, "Nature", "English", LanguageId::English},
                          Case{23, "Flags", "Russian", LanguageId::Russian},
                          Case{17, "Cities", "Spanish", LanguageId::Spanish}}) {
        const std::string answer = PostList("id=" + std::to_string(c.id) + "&language=" + c.language);
        ASSERT_EQ(RawHttp::Status(answer), 200) << answer;
        EXPECT_NE(answer.find("Content-Type: application/json"), std::string::npos);
        rapidjson::Document doc;
        ASSERT_TRUE(engine::ParseJson(RawHttp::Body(answer), doc)) << c.folder;
        const std::vector<std::string> words = WordsOf(c.folder, c.languageId);
        // Pins the expected side first: without it, an empty table and an empty list would agree
        // and the loop below would check nothing.
        ASSERT_EQ(words.size(), 100u);
        ASSERT_TRUE(doc["images"].IsArray());
        ASSERT_EQ(doc["images"].Size(), words.size());
        for (rapidjson::SizeType i = 0; i < doc["images"].Size(); ++i) {
            const auto& entry = doc["images"][i];
            EXPECT_EQ(entry["id"].GetInt(), static_cast<int>(i));
            EXPECT_EQ(entry["text"].GetString(), words[i]);
            // For Flags and i = 7 this is Flags/Flags_7.jpg, which has to be both the end of the
            // address and a file in the build's packs.
            const std::string file = std::string(c.folder) + "/" + c.folder + "_" + std::to_string(i) + ".jpg";
            EXPECT_EQ(entry["url"].GetString(), publicBase + "/" + file);
            EXPECT_TRUE(std::filesystem::is_regular_file(kPacks / file)) << file;
        }
    }
}

// The body is compared byte for byte. Building the string from a range of bytes keeps any zero
// bytes inside the picture.
TEST_F(PackServerTest, ServesThePackPicturesAsTheyAreOnDisk) {
    const auto file = engine::FileIo::ReadBytes(kPacks / "Music" / "Music_42.jpg");
    ASSERT_TRUE(file);
    const std::string answer = Get("/lumivex/pack/images/Music/Music_42.jpg");
    ASSERT_EQ(RawHttp::Status(answer), 200);
    EXPECT_NE(answer.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_EQ(RawHttp::Body(answer), std::string(file->begin(), file->end()));

    // HEAD has to give the status of the GET but no body.
    const std::string head = Get("/lumivex/pack/images/Music/Music_42.jpg", "HEAD");
    EXPECT_EQ(RawHttp::Status(head), 200);
    EXPECT_TRUE(RawHttp::Body(head).empty());
}

// A client fetching a pack keeps one connection for the list and every picture: a new TLS handshake every
// few pictures would cost more than the pictures.
TEST_F(PackServerTest, OneConnectionCarriesAWholePack) {
    // One RawHttp object is one connection, while Exchange takes a port and connects anew, so the
    // requests here are written by hand.
    RawHttp http(server->port());
    ASSERT_TRUE(http.connected());
    const std::string body = "id=19&language=English";
    ASSERT_TRUE(http.Send("POST " + std::string(ListRequest::kPath) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    ASSERT_EQ(RawHttp::Status(http.ReadOne()), 200);
    // With the list before them, the hundred pictures make 101 requests, so a limit of 100
    // requests for a connection would show here.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(http.Send("GET /lumivex/pack/images/Nature/Nature_" + std::to_string(i) +
                              ".jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << i;
        const std::string answer = http.ReadOne();
        ASSERT_EQ(RawHttp::Status(answer), 200) << "picture " << i;
        // A server about to close says so in this header, so the failure names the picture at
        // which it gave up rather than the one after.
        ASSERT_EQ(answer.find("Connection: close"), std::string::npos) << "closed after picture " << i;
    }
}

TEST_F(PackServerTest, BadListRequestsGetAClean4xx) {
    struct Case {
        const char* why;
        std::string body;
        std::string type;
        std::string target;
        int status;
    };
    const std::string form = "application/x-www-form-urlencoded";
    const std::string path = ListRequest::kPath;
    // Malformed fields get 400, well-formed ones that match nothing get 404, a wrong body type 415
    // and too long a body 413. %2B19 decodes to +19, since a bare plus would mean a space.
    // 0000000000019 has the value 19 but is refused for its 13 digits. The padded body is 5027
    // bytes long.
    const std::vector<Case> cases = {
        {"unknown pack", "id=99&language=English", form, path, 404},
        {"a built-in category has no pack", "id=0&language=English", form, path, 404},
        {"id with a sign", "id=%2B19&language=English", form, path, 400},
        {"id with a space", "id=19%20&language=English", form, path, 400},
        {"id not a number", "id=Nature&language=English", form, path, 400},
        {"id too long", "id=0000000000019&language=English", form, path, 400},
        {"unknown language", "id=19&language=Klingon", form, path, 404},
        {"a language name in the wrong case", "id=19&language=english", form, path, 404},
        {"a language the content has no words in", "id=19&language=Ukrainian", form, path, 404},
        {"missing id", "language=English", form, path, 400},
        {"missing language", "id=19", form, path, 400},
        {"no fields", "", form, path, 400},
        {"repeated id", "id=19&id=20&language=English", form, path, 400},
        {"repeated id with one value", "id=19&id=19&language=English", form, path, 400},
        {"repeated language", "id=19&language=English&language=English", form, path, 400},
        {"fields in the query", "", form, path + "?id=19&language=English", 400},
        {"a query beside the body", "id=19&language=English", form, path + "?id=20", 400},
        {"not a form", "{\"id\":19,\"language\":\"English\"}", "application/json", path, 415},
        {"a multipart form",
         "--x\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n19\r\n--x\r\nContent-Disposition: form-data; "
         "name=\"language\"\r\n\r\nEnglish\r\n--x--\r\n",
         "multipart/form-data; boundary=x", path, 415},
        {"a body over the limit", "id=19&language=English&pad=" + std::string(5000, 'a'), form, path, 413},
    };
    for (const Case& c : cases) {
        const std::string answer = PostList(c.body, c.type, c.target);
        EXPECT_EQ(RawHttp::Status(answer), c.status) << c.why << "\n" << answer;
        rapidjson::Document doc;
        // The order matters: HasMember may be called only on an object, so the parse and the type
        // are checked before it.
        EXPECT_TRUE(engine::ParseJson(RawHttp::Body(answer), doc) && doc.IsObject() && doc.HasMember("error"))
            << c.why << ": " << RawHttp::Body(answer);
    }
    // A good request at the end shows that none of the refusals above stopped the server.
    EXPECT_EQ(RawHttp::Status(PostList("id=19&language=English")), 200) << "still serving";
}

TEST_F(PackServerTest, APackedBodyIsRefusedUnopened) {
    // "id=19&language=English" in gzip: taken as it is, it would be a good request.
    const std::string gzipped(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x4c\xb1\x35\xb4\x54\xcb\x49\xcc\x4b\x2f\x4d\x4c\x4f\xb5\x75\xcd"
        "\x4b\xcf\xc9\x2c\xce\x00\x00\x1f\x67\xfb\xa0\x16\x00\x00\x00",
        42);
    // The PUT would get 405 for its method if it weren't packed, so its 415 shows that the
    // encoding is judged first.
    for (const std::string& request :
         {"POST " + std::string(ListRequest::kPath) + " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n",
          std::string("PUT /lumivex/pack/images/Nature/Nature_0.jpg HTTP/1.1\r\n")}) {
        // The bytes stay gzip under the name br too, so the refusal must follow from the header
        // and not from the body. GZIP checks that case makes no difference.
        for (const char* encoding : {"gzip", "br", "GZIP"}) {
            RawHttp http(server->port());
            // The length has to match the 42 bytes of the string, as the server finds the start of
            // the next request by it.
            http.Send(request + "Host: x\r\nContent-Encoding: " + encoding + "\r\nContent-Length: 42\r\n\r\n" + gzipped);
            // ReadOne stops after one answer and leaves the connection usable. The second request
            // asks for a close, so ReadAll can then read to the end.
            const std::string answer = http.ReadOne();
            EXPECT_EQ(RawHttp::Status(answer), 415) << request << encoding << "\n" << answer;
            // The body went with the refused request, so the connection's next request is read as sent.
            http.Send("GET /lumivex/pack/images/Nature/Nature_0.jpg HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            EXPECT_EQ(RawHttp::Status(http.ReadAll()), 200) << request << encoding;
        }
    }
}

// A known path with a wrong method gets 405 and an Allow header. TRACE and BREW get 400 even on a
// picture's path, and an unknown path gets 404; a null allow skips the header check for these.
TEST_F(PackServerTest, WrongMethodsAreRefusedAndNameTheRightOne) {
    struct Case {
        std::string request;
        int status;
        const char* allow;
    };
    const std::string list = ListRequest::kPath;
    const std::string picture = "/lumivex/pack/images/Nature/Nature_0.jpg";
    for (const Case& c : std::vector<Case>{
             {"GET " + list, 405, "POST"},
             {"HEAD " + list, 405, "POST"},
             {"PUT " + list, 405, "POST"},
             {"DELETE " + list, 405, "POST"},
             {"POST " + picture, 405, "GET, HEAD"},
             {"PATCH " + picture, 405, "GET, HEAD"},
             {"OPTIONS " + picture, 405, "GET, HEAD"},
             {"TRACE " + picture, 400, nullptr},
             {"BREW " + picture, 400, nullptr},
             {"POST /somewhere/else", 404, nullptr},
         }) {
        const std::string answer = RawHttp::Exchange(server->port(), c.request + " HTTP/1.1\r\n", "x");
        EXPECT_EQ(RawHttp::Status(answer), c.status) << c.request << "\n" << answer;
        if (c.allow) {
            // The line end is part of the search, so the header's value must end there: a bare GET
            // would not pass for GET, HEAD.
            EXPECT_NE(answer.find(std::string("Allow: ") + c.allow + "\r\n"), std::string::npos) << answer;
        }
    }
}

TEST_F(PackServerTest, PathTricksNeverReachAFileOutsideThePackFolder) {
    const std::string prefix = "/lumivex/pack/images/";
    // Parent steps stand here plain and encoded, next to encoded separators, a zero byte, a
    // cut-off escape, bare folders and absolute paths. Nature//Nature_0.jpg and
    // ./Nature/Nature_0.jpg would lead to a real picture on disk but are refused for their
    // spelling. Nature_100 is one past the last index, 99.
    const std::vector<std::string> targets = {
        prefix + "../../../../etc/passwd",
        prefix + "Nature/../../../etc/passwd",
        prefix + "Nature/..%2F..%2F..%2Fetc%2Fpasswd",
        prefix + "%2e%2e/%2e%2e/etc/passwd",
        prefix + "Nature%2FNature_0.jpg",
        prefix + "Nature%5CNature_0.jpg",
        prefix + "Nature\\Nature_0.jpg",
        prefix + "Nature/Nature_0.jpg%00.png",
        prefix + "Nature/Nature_0.jpg%",
        prefix + "Nature//Nature_0.jpg",
        prefix + "./Nature/Nature_0.jpg",
        prefix + ".lumivex-packs.manifest",
        prefix + "Nature/Nature_100.jpg",
        prefix + "Nature/Nature_-1.jpg",
        prefix + "Nature",
        prefix,
        prefix + "/etc/passwd",
        "/lumivex/pack/images/../../content/Tessel%20-%20Lumivex%20-%20Levels.csv",
        "/etc/passwd",
        "//etc/passwd",
    };
    for (const std::string& target : targets) {
        const std::string answer = Get(target);
        const int status = RawHttp::Status(answer);
        // Any 4xx will do, as the targets are wrong in different ways and needn't be refused for
        // the same reason.
        EXPECT_TRUE(status >= 400 && status < 500) << target << " answered " << status;
        // The lines of /etc/passwd start with a user name and a colon, so root: in an answer would
        // mean that the file was sent.
        EXPECT_EQ(answer.find("root:"), std::string::npos) << target;
        EXPECT_EQ(answer.find("Category,Picture"), std::string::npos) << target;
    }
    EXPECT_EQ(RawHttp::Status(Get(prefix + "Nature/Nature_0.jpg")), 200) << "still serving";
}

// Connections that arrive together (a proxy opening one per request, players starting at once) are all
// completed by the kernel and wait to be accepted, rather than being dropped and retried a second later.
TEST(PackServerListenTest, ABurstOfConnectionsWaitsToBeAccepted) {
    // Doesn't use the fixture, whose SetUp starts Run and with it the accepting of connections.
    PackServer::Settings settings;
    settings.plainHttp = true;
    std::ostringstream log;
    std::string error;
    const auto server = PackServer::Create(Catalog(), settings, log, &error);
    ASSERT_TRUE(server) << error;
    // Bound and listening, but nothing accepts: the backlog alone holds the burst.
    ASSERT_TRUE(server->Bind("127.0.0.1", 0, &error)) << error;
    constexpr int kBurst = 64;
    std::vector<pollfd> sockets;
    for (int i = 0; i < kBurst; ++i) {
        // Non-blocking, so connect returns at once and all 64 attempts are under way before the
        // first wait.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server->port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        sockets.push_back({fd, POLLOUT, 0});
    }
    // Well below the one second after which a dropped connection is tried again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int connected = 0;
    while (connected < kBurst && std::chrono::steady_clock::now() < deadline) {
        // Counted afresh on each pass: poll fills in revents for every socket again, and one that
        // is already connected still reports as writable.
        connected = 0;
        ::poll(sockets.data(), sockets.size(), 20);
        for (const pollfd& p : sockets) {
            // Starts at -1 so that only a value written by getsockopt can read as success. Being
            // writable isn't enough, because a failed connect reports that too; SO_ERROR of 0
            // tells the two apart.
            int why = -1;
            socklen_t length = sizeof why;
            if ((p.revents & POLLOUT) && ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &why, &length) == 0 && why == 0)
                ++connected;
        }
    }
    for (const pollfd& p : sockets) ::close(p.fd);
    EXPECT_EQ(connected, kBurst);
}

// Three clients fall silent at different points: inside the headers, after 4 of 100 promised body
// bytes, and before sending anything. The one second read timeout from SetUp has to end each of
// them.
TEST_F(PackServerTest, ASlowClientIsDisconnected) {
    for (const std::string& partial : {std::string("POST /lumivex/pack/get-image-list HTTP/1.1\r\nHost: x\r\n"),
                                      std::string("POST /lumivex/pack/get-image-list HTTP/1.1\r\nHost: x\r\n"
                                                  "Content-Type: application/x-www-form-urlencoded\r\n"
                                                  "Content-Length: 100\r\n\r\nid=1"),
                                      std::string()}) {
        RawHttp slow(server->port());
        ASSERT_TRUE(slow.connected());
        ASSERT_TRUE(partial.empty() || slow.Send(partial));
        bool closed = false;
        const std::string answer = slow.ReadAll(&closed);
        EXPECT_TRUE(closed) << "the server kept a silent client: " << partial;
        // Either no answer at all, read as status 0, or a 4xx is accepted; what counts is that the
        // connection was closed.
        const int status = RawHttp::Status(answer);
        EXPECT_TRUE(status == 0 || (status >= 400 && status < 500)) << answer;
    }
    EXPECT_EQ(RawHttp::Status(PostList("id=19&language=English")), 200) << "still serving";
}

TEST_F(PackServerTest, WritesOneAccessLineARequestWithoutTheBodyOrQuery) {
    PostList("id=19&language=German");
    Get("/lumivex/pack/images/Nature/Nature_0.jpg?token=secret");
    // The literal is split because b is a hex digit and would otherwise be taken into the \x01
    // escape.
    Get("/lumivex/pack/images/a\x01" "b");
    Get("/x", "BREW");
    std::vector<std::string> lines;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Four requests, four lines: the connection that SetUp opens to wait for the listener sends no
    // request and must leave no line.
    ASSERT_EQ(lines.size(), 4u) << log.str();
    EXPECT_NE(lines[0].find(" POST /lumivex/pack/get-image-list 200 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" GET /lumivex/pack/images/Nature/Nature_0.jpg 200 "), std::string::npos) << lines[1];
    // The control byte is written as the four characters \x01, so a path can't put raw bytes into
    // the log.
    EXPECT_NE(lines[2].find("a\\x01b 404"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(" 400 23 -")) << "refused before routing, so not timed: " << lines[3];
    // German was sent only in a body and secret only in a query, so finding either would mean that
    // part had been logged.
    EXPECT_EQ(log.str().find("German"), std::string::npos);
    EXPECT_EQ(log.str().find("secret"), std::string::npos);
}

TEST(AccessLogTest, TheEntryNamesMethodPathStatusBytesAndTime) {
    // The space and the line feed become \x20 and \x0a, which keeps an entry on one line with its
    // fields apart. 1250 microseconds are written as 1.2ms.
    EXPECT_EQ(AccessLog::Entry("GET", "/x y\n", 404, 12, std::chrono::microseconds(1250)),
              "GET /x\\x20y\\x0a 404 12 1.2ms");
    // An empty path and a missing time are each written as a dash, so the entry keeps its five
    // fields.
    EXPECT_EQ(AccessLog::Entry("BREW", "", 400, 23, std::nullopt), "BREW - 400 23 -");
}

} // namespace
