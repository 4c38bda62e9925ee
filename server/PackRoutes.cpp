/*
 * Turns one request into a status, headers and a body without touching a connection. Handle
 * refuses packed bodies first, then sends a POST on the list path to List and a GET or HEAD on
 * another path to Picture. Both let a reader class check the request, which yields either a value
 * or a Refusal, and Refuse turns the latter into the JSON answer. Lists come ready made from
 * memory, while a picture is read from disk for each request.
 */
#include "server/PackRoutes.h"

#include <iostream>
#include <variant>

#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"
#include "server/ListRequest.h"
#include "server/PictureRequest.h"
#include "server/Refusal.h"

namespace {

using Response = PackRoutes::Response;

Response Refuse(const Refusal& refusal) {
    Response response;
    response.status = refusal.status;
    if (!refusal.allow.empty()) response.headers.emplace("Allow", refusal.allow);
    response.body = PackRoutes::ErrorJson(refusal.reason);
    response.contentType = "application/json";
    return response;
}

std::string HeaderValue(const httplib::Headers& headers, const char* name) {
    const auto [first, last] = headers.equal_range(name);
    // A missing header reads as an empty string; of a repeated one the first counts.
    return first == last ? std::string() : first->second;
}

} // namespace

std::string PackRoutes::ErrorJson(const std::string& reason) {
    return engine::WriteJson([&](engine::JsonWriter& w) {
               w.StartObject();
               w.Key("error");
               engine::WriteJsonString(w, reason);
               w.EndObject();
               return true;
           })
        .value_or("{}");
}

std::string PackRoutes::PathOf(std::string_view target) {
    // The query is cut off before decoding, so an encoded '?' (%3F) stays part of the path. The
    // false keeps a '+' as it is instead of making it a space.
    return httplib::detail::decode_url(std::string(target.substr(0, target.find('?'))), false);
}

Response PackRoutes::Handle(std::string_view method, std::string_view target, std::string_view path,
                            const httplib::Headers& headers, const std::string& body) const {
    // The library would unpack such a body with no limit on what it grows to; it is read as it came and refused.
    if (headers.find("Content-Encoding") != headers.end())
        return Refuse(Refusal{415, "packed (Content-Encoding) bodies are refused"});
    const bool get = method == "GET" || method == "HEAD";
    if (path == ListRequest::kPath) {
        if (method == "POST") return List(target, headers, body);
        return Refuse(Refusal{405, "use POST", "POST"});
    }
    // A GET for an unknown path goes this way too and gets its 404 from RelativePath. Below, only
    // other methods are left: a DELETE under the picture prefix gets 405, elsewhere 404.
    if (get) return Picture(target, path);
    if (path.starts_with(PictureRequest::kPrefix)) return Refuse(Refusal{405, "use GET", "GET, HEAD"});
    return Refuse(Refusal{404, "not found"});
}

Response PackRoutes::List(std::string_view target, const httplib::Headers& headers, const std::string& body) const {
    const auto read = ListRequest::Read(target, HeaderValue(headers, "Content-Type"), body, _catalog);
    if (const auto* refusal = std::get_if<Refusal>(&read)) return Refuse(*refusal);
    const auto& list = std::get<ListRequest>(read);
    const std::string* json = _lists ? _lists->Find(list.id, list.language) : nullptr;
    if (!json) return Refuse(Refusal{404, "no such pack"});
    Response response;
    response.body = *json;
    response.contentType = "application/json; charset=utf-8";
    return response;
}

Response PackRoutes::Picture(std::string_view target, std::string_view path) const {
    const auto read = PictureRequest::RelativePath(target, path);
    if (const auto* refusal = std::get_if<Refusal>(&read)) return Refuse(*refusal);
    // The client's text is only a key here; the file that is read is the path the catalog holds
    // for it.
    const std::filesystem::path* file = _catalog.FindPicture(std::get<std::string>(read));
    if (!file) return Refuse(Refusal{404, "no such picture"});
    std::optional<std::vector<uint8_t>> bytes = engine::FileIo::ReadBytes(*file);
    // A picture the catalog knows but the disk does not give looks to the client like an unknown
    // one; only the error output tells them apart.
    if (!bytes) {
        std::cerr << "lumivex-packserver: cannot read " << file->string() << std::endl;
        return Refuse(Refusal{404, "no such picture"});
    }
    Response response;
    response.headers.emplace("Cache-Control", "public, max-age=86400");
    response.body.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    response.contentType = "image/jpeg";
    return response;
}
