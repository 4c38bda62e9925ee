/*
 * Turns a raw form request into a ListRequest or the first Refusal that applies. Read checks the
 * target and content type, splits the body with FormFields, requires each field exactly once, and
 * only then looks the values up in the catalog.
 */
#include "server/ListRequest.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include <httplib.h>

namespace {

// Only text is lowercased, so prefix must be given in lower case. Matching just the start lets
// parameters such as "; charset=utf-8" follow the type.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::optional<int> PlainNumber(const std::string& text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so stoi cannot throw. Signs
    // and spaces are refused, while leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

// The body's fields in order. The library's own form reading drops a field repeated with the same value,
// and a repeated field is to be refused whatever its value.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        // Empty pieces are skipped, so "a=1&&b=2" gives two fields. A piece without "=" becomes a
        // field with an empty value.
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                equals == std::string::npos
                                    ? std::string()
                                    : httplib::detail::decode_url(pair.substr(equals + 1), true));
        }
        // After the last piece, end is the body's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return fields;
}

} // namespace

std::variant<ListRequest, Refusal> ListRequest::Read(std::string_view target, const std::string& contentType,
                                                     const std::string& body, const PackCatalog& catalog) {
    if (target.find('?') != std::string_view::npos) return Refusal{400, "the fields belong in the form body"};
    if (!StartsWithIgnoringCase(contentType, "application/x-www-form-urlencoded"))
        return Refusal{415, "the body must be application/x-www-form-urlencoded"};
    const auto fields = FormFields(body);
    std::string values[2];
    const char* names[2] = {"id", "language"};
    for (int i = 0; i < 2; ++i) {
        // Names are compared after decoding, so "i%64" counts as "id". Fields with other names are
        // ignored.
        const auto count = std::count_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == names[i]; });
        if (count == 0) return Refusal{400, std::string("the field \"") + names[i] + "\" is missing"};
        if (count > 1) return Refusal{400, std::string("the field \"") + names[i] + "\" is repeated"};
        // The count is exactly one here, so find_if has a match to dereference.
        values[i] = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == names[i]; })->second;
    }
    ListRequest list;
    const std::optional<int> id = PlainNumber(values[0]);
    if (!id) return Refusal{400, "the pack id is not a number"};
    if (!catalog.FindPack(*id)) return Refusal{404, "no such pack"};
    list.id = *id;
    const std::optional<LanguageId> language = LanguageIdFromName(values[1]);
    if (!language || !catalog.HasLanguage(*language)) return Refusal{404, "no words in that language"};
    list.language = *language;
    return list;
}
