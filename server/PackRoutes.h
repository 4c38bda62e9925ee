#pragma once
#include <string>
#include <string_view>

#include <httplib.h>

#include "server/PackCatalog.h"
#include "server/PackLists.h"

// The pack server's answer to one request, apart from the connection: the same for the server object's
// handlers and for tests and fuzzing, which call it directly. Every refusal is a 4xx with a JSON body
// {"error": reason}.
class PackRoutes {
public:
    struct Response {
        int status = 200;
        // Beyond the content type: Allow on a 405, Cache-Control on a picture.
        httplib::Headers headers = {};
        std::string body = {};
        std::string contentType = {};
    };

    // lists: null before the server is bound (every list request is then "no such pack").
    PackRoutes(const PackCatalog& catalog, const PackLists* lists) : _catalog(catalog), _lists(lists) {}

    // target: the request line's target as it came; path: its decoded path, without the query. Headers as
    // the client sent them (a Content-Encoding one included). A HEAD is answered as a GET; the library
    // drops the body.
    Response Handle(std::string_view method, std::string_view target, std::string_view path,
                    const httplib::Headers& headers, const std::string& body) const;

    // The decoded path of a request target, as cpp-httplib makes it.
    static std::string PathOf(std::string_view target);
    // The JSON body of a refusal.
    static std::string ErrorJson(const std::string& reason);

private:
    Response List(std::string_view target, const httplib::Headers& headers, const std::string& body) const;
    Response Picture(std::string_view target, std::string_view path) const;

    const PackCatalog& _catalog;
    const PackLists* _lists = nullptr;
};
