/*
 * Carries one HTTP exchange from its settings to its result on a curl easy handle. Open creates
 * and configures the handle, Write gathers the body as curl delivers it, and either Finish or Fail
 * ends the transfer. The first ending wins: _done makes later ones return without effect, and the
 * handle is released with it. curl keeps pointers to this object and its error buffer, so the
 * transfer must stay at one address while the handle lives.
 */
#include "engine/platform/HttpTransfer.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

// Equals HttpRequest::kMaxRedirects and must change with it; it is a long because curl reads
// numeric options as long.
constexpr long kMaxRedirects = 3;

bool StartsWithHttps(const std::string& url) {
    constexpr std::string_view scheme = "https:";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

} // namespace

HttpTransfer::HttpTransfer(Settings settings) : _settings(std::move(settings)) {}

HttpTransfer::~HttpTransfer() { Release(); }

CURL* HttpTransfer::Open(const std::string& caFile) {
    if (_done || _easy) return nullptr;
    _easy = curl_easy_init();
    if (!_easy) {
        Fail("the request could not be prepared");
        return nullptr;
    }
    if (!SetOptions(caFile)) {
        Fail("the request could not be prepared: " + std::string(_errorBuffer));
        return nullptr;
    }
    return _easy;
}

bool HttpTransfer::SetOptions(const std::string& caFile) {
    CURL* e = _easy;
    bool ok = curl_easy_setopt(e, CURLOPT_ERRORBUFFER, _errorBuffer) == CURLE_OK;
    // Once an option is refused the later ones are skipped, so the buffer names the first refusal.
    // The value goes through a variadic call, so its type must be exactly what curl expects: long,
    // curl_off_t or a pointer.
    auto set = [&](CURLoption option, auto value) {
        if (ok && curl_easy_setopt(e, option, value) != CURLE_OK) {
            std::snprintf(_errorBuffer, sizeof _errorBuffer, "option %d refused", static_cast<int>(option));
            ok = false;
        }
    };
    set(CURLOPT_URL, _settings.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address never falls back to plain HTTP through a redirect.
    set(CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttps(_settings.url) ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_settings.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.totalTimeout.count()));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) set(CURLOPT_CAINFO, caFile.c_str());
    // Zero means "no limit" to curl; the write callback still refuses every byte then.
    if (_settings.maxBodyBytes > 0)
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxBodyBytes));
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_USERAGENT, "Lumivex");
    // The size is set before the body because COPYPOSTFIELDS copies that many bytes at once;
    // without it curl would measure the text itself.
    if (_settings.post) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_settings.postBody.size()));
        set(CURLOPT_COPYPOSTFIELDS, _settings.postBody.c_str());
    }
    return ok;
}

size_t HttpTransfer::Write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t length = size * count;
    const size_t cap = t->_settings.maxBodyBytes;
    // Testing length first keeps cap - length from wrapping below zero. With a cap of 100 and 60
    // bytes held, 40 more fit exactly, while 50 are refused because 60 > 50.
    if (length > cap || t->_body.size() > cap - length) {
        t->_overCap = true;
        return 0;  // anything but length ends the transfer with a write error
    }
    t->_body.insert(t->_body.end(), data, data + length);
    return length;
}

std::string HttpTransfer::CapText() const {
    return "the response is larger than the limit of " + std::to_string(_settings.maxBodyBytes) + " bytes";
}

void HttpTransfer::Finish(CURLcode result) {
    if (_done) return;
    // Checked first, since a refusal in Write reaches here as a plain write error that would hide
    // the real reason.
    if (_overCap || result == CURLE_FILESIZE_EXCEEDED) {
        _networkError = true;
        _error = CapText();
    } else if (result != CURLE_OK) {
        _networkError = true;
        _error = _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(result));
    } else {
        // Must be read before Release frees the handle.
        curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_responseCode);
        if (_responseCode >= 400) {
            _httpError = true;
            _error = "HTTP error " + std::to_string(_responseCode);
        }
    }
    // A failed exchange keeps no half body.
    if (_networkError) _body.clear();
    _done = true;
    Release();
}

void HttpTransfer::Fail(std::string error) {
    if (_done) return;
    _networkError = true;
    _error = std::move(error);
    _body.clear();
    _done = true;
    Release();
}

void HttpTransfer::Release() {
    // Clearing _easy in the same step keeps the destructor from cleaning up a handle that Finish
    // or Fail has released.
    if (_easy) curl_easy_cleanup(std::exchange(_easy, nullptr));
}

} // namespace engine
