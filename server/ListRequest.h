#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "game/data/LanguageId.h"
#include "server/PackCatalog.h"
#include "server/Refusal.h"

// Reads the pack-list request: a form body (application/x-www-form-urlencoded, nothing in the query) with
// exactly one "id", a pack number in plain decimal that the catalog has, and exactly one "language", the
// exact name of a language the content has words in.
class ListRequest {
public:
    static constexpr const char* kPath = "/lumivex/pack/get-image-list";

    int id = 0;
    LanguageId language = LanguageId::English;

    // target: the request line's target as it came; contentType: the Content-Type header ("" when none).
    static std::variant<ListRequest, Refusal> Read(std::string_view target, const std::string& contentType,
                                                   const std::string& body, const PackCatalog& catalog);
};
