#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <curl/curl.h>
#include <string>
#include <vector>

namespace engine {

// One exchange on a curl easy handle: what to send, what has arrived and how it ended. The request that
// made it and, while it is in flight, the client hold it. Engine-internal: users see HttpRequest.
class HttpTransfer {
public:
    struct Settings {
        std::string url = {};
        bool post = false;
        std::string postBody = {};
        std::size_t maxBodyBytes = 0;
        std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds totalTimeout = std::chrono::seconds(30);
    };

    explicit HttpTransfer(Settings settings);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // A configured easy handle (owned by this transfer), or null when curl refuses a setting; the transfer
    // has then ended as a network error.
    CURL* Open(const std::string& caFile);
    // The easy handle has finished with result; it is released.
    void Finish(CURLcode result);
    // Ends the transfer before the exchange did, as a network error; the handle is released.
    void Fail(std::string error);

    const Settings& settings() const { return _settings; }
    bool done() const { return _done; }
    bool networkError() const { return _networkError; }
    bool httpError() const { return _httpError; }
    long responseCode() const { return _responseCode; }
    const std::string& error() const { return _error; }
    const std::vector<uint8_t>& body() const { return _body; }

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
    bool SetOptions(const std::string& caFile);
    void Release();
    std::string CapText() const;

    Settings _settings = {};
    CURL* _easy = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    bool _overCap = false;

    bool _done = false;
    bool _networkError = false;
    bool _httpError = false;
    long _responseCode = 0;
    std::string _error = {};
    std::vector<uint8_t> _body = {};
};

} // namespace engine
