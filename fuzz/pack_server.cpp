// The pack server's request handling: the input is a raw HTTP request (request line, headers, a blank
// line, the body), handed to the routes as the server object hands it. Every answer is a 200 with a
// list or one of the catalog's pictures, or a 4xx with a JSON reason; a picture is only ever one of the
// catalog's files. The catalog is the real content with stand-in pictures in a temporary folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Utf.h"
#include "engine/platform/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/PackNumbers.h"
#include "server/PackCatalog.h"
#include "server/PackLists.h"
#include "server/PackRoutes.h"
#include "tools/content/ContentReader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = LUMIVEX_CONTENT_DIR;

struct World {
    fs::path packs;
    std::optional<PackCatalog> catalog;
    std::optional<PackLists> lists;
};

World* g_world = nullptr;

void RemovePacks() {
    std::error_code ec;
    if (g_world) fs::remove_all(g_world->packs.parent_path(), ec);
}

// Each stand-in picture holds its own relative name, so a served picture shows which file it was.
void MakePacks(const fs::path& packs) {
    ContentProblems problems;
    const content::Model model = ContentReader::Read(kContent, problems);
    for (const PackNumbers::Entry& entry : PackNumbers::kEntries) {
        const std::string folder(entry.folder);
        const content::Category* category = model.CategoryOfFolder(engine::Utf8To16(folder));
        if (!category) fuzz::Fail("the content has no category for " + folder);
        fs::create_directories(packs / folder);
        for (size_t i = 0; i < category->levels.size(); ++i) {
            const std::string relative = folder + "/" + folder + "_" + std::to_string(i) + ".jpg";
            std::ofstream(packs / relative, std::ios::binary) << relative;
        }
    }
}

struct Request {
    std::string method, target;
    httplib::Headers headers;
    std::string body;
};

std::optional<Request> ReadRequest(std::string_view raw) {
    Request request;
    const size_t headEnd = raw.find("\r\n\r\n");
    const std::string_view head = raw.substr(0, headEnd);
    request.body = headEnd == std::string_view::npos ? std::string() : std::string(raw.substr(headEnd + 4));
    size_t lineEnd = head.find("\r\n");
    const std::string_view first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    request.method = std::string(first.substr(0, space));
    const std::string_view rest = first.substr(space + 1);
    request.target = std::string(rest.substr(0, rest.rfind(' ')));
    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view header = head.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        const size_t colon = header.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = header.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace(std::string(header.substr(0, colon)), std::string(value));
    }
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumivex-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) fuzz::Fail("cannot make a temporary folder");
    g_world = new World{fs::path(pattern) / "packs", std::nullopt, std::nullopt};
    std::atexit(RemovePacks);
    MakePacks(g_world->packs);
    std::string error;
    g_world->catalog = PackCatalog::Load(kContent, g_world->packs, &error);
    if (!g_world->catalog) fuzz::Fail("the catalog does not load: " + error);
    g_world->lists.emplace(*g_world->catalog, "https://127.0.0.1:1/lumivex/pack/images");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Clear();
    const std::optional<Request> request = ReadRequest(fuzz::Bytes(data, size));
    if (!request) return 0;
    const PackRoutes routes(*g_world->catalog, &*g_world->lists);
    const std::string path = PackRoutes::PathOf(request->target);
    const PackRoutes::Response response =
        routes.Handle(request->method, request->target, path, request->headers, request->body);

    if (response.status == 200) {
        if (response.contentType == "image/jpeg") {
            // The body names the file it came from: it must be the one the path asks for, inside the packs.
            const std::string prefix = "/lumivex/pack/images/";
            fuzz::Expect(path.starts_with(prefix) && path.substr(prefix.size()) == response.body,
                         "a picture answer is not the file the path names: " + path);
            fuzz::Expect(g_world->catalog->FindPicture(response.body) != nullptr, "a picture outside the catalog");
        } else {
            fuzz::Expect(request->method == "POST", "a list answered to " + request->method);
            fuzz::Expect(response.contentType.starts_with("application/json"), "a list is not JSON");
        }
        return 0;
    }
    fuzz::Expect(response.status >= 400 && response.status < 500, "a status other than 200 or 4xx: " +
                                                                       std::to_string(response.status));
    fuzz::Expect((response.status == 405) == (response.headers.count("Allow") == 1), "Allow without a 405");
    rapidjson::Document doc;
    fuzz::Expect(engine::ParseJson(response.body, doc) && doc.IsObject() && doc.HasMember("error") &&
                     doc["error"].IsString(),
                 "a refusal without a JSON reason: " + response.body);
    return 0;
}
