/*
 * Collects name and value pairs and joins them into a URL-encoded form body, escaping names and
 * values separately so that the "&" and "=" between them stay unambiguous.
 */
#include "engine/platform/HttpForm.h"

#include <climits>
#include <curl/curl.h>
#include <memory>

namespace engine {
namespace {

std::string Escape(const std::string& text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // curl ignores the handle here; it has escaped without one since 7.82.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

} // namespace

void HttpForm::AddField(std::string name, std::string value) { _fields.emplace_back(std::move(name), std::move(value)); }

std::string HttpForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : _fields) {
        // Even a pair with an empty name leaves its "=" in out, so the next pair still gets a
        // separator: ("", "") then ("a", "1") gives "=&a=1".
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

} // namespace engine
