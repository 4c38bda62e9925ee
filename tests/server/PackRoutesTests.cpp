// The routes the server object hands every request to, called directly: the same answers as over the
// wire, for requests no HTTP client would send.
#include "server/PackRoutes.h"

#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The static local is filled on the first call and lives to the end of the program, so the routes
// and lists built on this reference can't outlast the catalog.
const PackCatalog& Catalog() {
    static const std::optional<PackCatalog> catalog = [] {
        std::string error;
        auto loaded = PackCatalog::Load(std::filesystem::path(LUMIVEX_SOURCE_DIR) / "content", LUMIVEX_PACK_DIR, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return *catalog;
}

const httplib::Headers kForm = {{"Content-Type", "application/x-www-form-urlencoded"}};

// One request and what its answer must hold. An empty contains matches whatever body comes, since
// find of an empty string gives 0, and an allow left out means the answer must carry no Allow
// value.
struct Case {
    std::string method;
    std::string target;
    httplib::Headers headers;
    std::string body;
    int status;
    std::string contains;  // in the body
    std::string allow = {};
};

TEST(PackRoutesTest, EveryRequestGetsItsAnswerOrAJsonRefusal) {
    // Declared before the routes, which are given a pointer to it, so it is destroyed after them.
    const PackLists lists(Catalog(), "https://cdn.example/packs");
    const PackRoutes routes(Catalog(), &lists);
    // Near misses of the good requests fill much of the table: +17 is refused though 17 is taken,
    // and a Content-Encoding gets 415 even when it says identity on a GET with no body.
    const std::vector<Case> cases = {
        {"POST", "/lumivex/pack/get-image-list", kForm, "id=17&language=Russian", 200, "Cities/Cities_0.jpg"},
        {"POST", "/lumivex/pack/get-image-list", {{"content-type", "Application/X-WWW-Form-Urlencoded"}},
         "language=English&id=19", 200, "https://cdn.example/packs/Nature/Nature_0.jpg"},
        {"POST", "/lumivex/pack/get-image-list?id=17", kForm, "id=17&language=Russian", 400, "form body"},
        {"POST", "/lumivex/pack/get-image-list", {}, "id=17&language=Russian", 415, "x-www-form-urlencoded"},
        {"POST", "/lumivex/pack/get-image-list", kForm, "id=17&id=17&language=Russian", 400, "repeated"},
        {"POST", "/lumivex/pack/get-image-list", kForm, "id=1&language=Russian", 404, "no such pack"},
        {"POST", "/lumivex/pack/get-image-list", kForm, "id=17&language=Klingon", 404, "no words"},
        {"POST", "/lumivex/pack/get-image-list", kForm, "id=+17&language=Russian", 400, "not a number"},
        {"GET", "/lumivex/pack/get-image-list", {}, "", 405, "use POST", "POST"},
        {"DELETE", "/lumivex/pack/get-image-list", {}, "", 405, "use POST", "POST"},
        {"GET", "/lumivex/pack/images/Cities/Cities_0.jpg", {}, "", 200, ""},
        {"HEAD", "/lumivex/pack/images/Cities/Cities_0.jpg", {}, "", 200, ""},
        {"GET", "/lumivex/pack/images/Cities/Cities_9999.jpg", {}, "", 404, "no such picture"},
        {"GET", "/lumivex/pack/images/Cities/%2e%2e/Cities_0.jpg", {}, "", 400, "encoded"},
        {"GET", "/lumivex/pack/images/Cities//Cities_0.jpg", {}, "", 400, "empty, . or .."},
        {"GET", "/lumivex/pack/images/Cities/Cities_0.jpg%", {}, "", 400, "encoded"},
        {"PUT", "/lumivex/pack/images/Cities/Cities_0.jpg", {}, "", 405, "use GET", "GET, HEAD"},
        {"POST", "/elsewhere", kForm, "id=17", 404, "not found"},
        {"GET", "/", {}, "", 404, "not found"},
        {"POST", "/lumivex/pack/get-image-list", {{"Content-Type", "application/x-www-form-urlencoded"}, {"content-encoding", "gzip"}},
         "id=17&language=Russian", 415, "packed"},
        {"GET", "/lumivex/pack/images/Cities/Cities_0.jpg", {{"Content-Encoding", "identity"}}, "", 415, "packed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        // Handle takes both the raw target and the decoded path. PathOf drops ?id=17 and undoes
        // the escapes, so the refusals of a query and of %2e%2e as encoded depend on the raw
        // target being passed too.
        const PackRoutes::Response response =
            routes.Handle(c.method, c.target, PackRoutes::PathOf(c.target), c.headers, c.body);
        EXPECT_EQ(response.status, c.status);
        EXPECT_NE(response.body.find(c.contains), std::string::npos) << response.body;
        const auto allow = response.headers.find("Allow");
        // A missing header counts as empty, so the rows without allow also check that no method is
        // offered there.
        EXPECT_EQ(allow == response.headers.end() ? "" : allow->second, c.allow);
        // A 200 may hold picture bytes, while a refusal must parse as an object with a text error.
        // The parse is asserted because the lines after it read doc.
        if (response.status != 200) {
            rapidjson::Document doc;
            ASSERT_TRUE(engine::ParseJson(response.body, doc)) << response.body;
            EXPECT_TRUE(doc.IsObject() && doc.HasMember("error") && doc["error"].IsString()) << response.body;
            EXPECT_EQ(response.contentType, "application/json");
        }
    }
}

// Pictures come from the catalog alone, so null lists make no difference here.
TEST(PackRoutesTest, APictureIsTheCatalogFileAsItIsOnDisk) {
    const PackRoutes routes(Catalog(), nullptr);
    const PackRoutes::Response response =
        routes.Handle("GET", "/lumivex/pack/images/Nature/Nature_1.jpg", "/lumivex/pack/images/Nature/Nature_1.jpg", {}, "");
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "image/jpeg");
    // The catalog knows a picture by its name below /lumivex/pack/images/, so the route's prefix
    // is left off.
    const std::filesystem::path* file = Catalog().FindPicture("Nature/Nature_1.jpg");
    ASSERT_TRUE(file);
    EXPECT_EQ(response.body.size(), std::filesystem::file_size(*file));
    EXPECT_EQ(response.headers.find("Cache-Control")->second, "public, max-age=86400");
}

// The same body gets 200 in the table above, so the 404 here comes from the null lists alone.
TEST(PackRoutesTest, BeforeTheListsAreMadeEveryListIsNoSuchPack) {
    const PackRoutes routes(Catalog(), nullptr);
    const PackRoutes::Response response =
        routes.Handle("POST", "/lumivex/pack/get-image-list", "/lumivex/pack/get-image-list", kForm, "id=17&language=Russian");
    EXPECT_EQ(response.status, 404);
    EXPECT_NE(response.body.find("no such pack"), std::string::npos);
}

TEST(PackRoutesTest, ThePathIsDecodedAsTheLibraryDecodesItWithoutTheQuery) {
    // %20 becomes a space, the plus stays a plus, as it means a space only in form data, and the
    // part from the question mark on is gone.
    EXPECT_EQ(PackRoutes::PathOf("/a%20b/c+d?x=%2F"), "/a b/c+d");
    EXPECT_EQ(PackRoutes::PathOf("/plain"), "/plain");
    EXPECT_EQ(PackRoutes::PathOf(""), "");
}

} // namespace
