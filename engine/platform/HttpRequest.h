#pragma once
#include "engine/core/Coroutine.h"
#include "engine/platform/HttpForm.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpClient;
class HttpTransfer;

// One HTTP exchange, awaited in a routine:
//   HttpRequest request = HttpRequest::Post(url, form, {.maxBodyBytes = 256 * 1024});
//   co_await request;
//   if (request.isNetworkError() || request.isHttpError()) Log::Error(request.error());
// Every request is held to the same rules: http and https only (redirects too, and never from https to
// http), at most kMaxRedirects redirects, the connect and total timeouts of its limits, a body of at
// most maxBodyBytes, and certificates always checked (HttpClient::SetCaFile names the authorities).
// Dropping a request that is still in flight ends its exchange. Main thread only.
class HttpRequest {
public:
    static constexpr int kMaxRedirects = 3;

    struct Limits {
        // A longer body ends the exchange as a network error.
        std::size_t maxBodyBytes = 0;
        std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds totalTimeout = std::chrono::seconds(30);
    };

    static HttpRequest Get(std::string url, const Limits& limits);
    // The form's fields go in their order as application/x-www-form-urlencoded; an empty form sends an
    // empty body.
    static HttpRequest Post(std::string url, const HttpForm& form, const Limits& limits);

    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Starts the exchange on the current engine's client (awaiting does it too). With no engine running
    // the request ends at once as a network error.
    void Send();

    bool isDone() const;
    // No answer: the address, the connection, the certificate, a timeout, a redirect rule or the body
    // limit failed. error() says which.
    bool isNetworkError() const;
    // An answer with a status of 400 or more; body() holds what came with it.
    bool isHttpError() const;
    // The final status; 0 without an answer.
    long responseCode() const;
    const std::string& error() const;
    const std::vector<uint8_t>& body() const;
    std::string_view text() const;

    // co_await request: resumes on a frame after the exchange has ended.
    bool await_ready();
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}

private:
    explicit HttpRequest(std::shared_ptr<HttpTransfer> transfer);
    void Drop();

    std::shared_ptr<HttpTransfer> _transfer = nullptr;
    // The client it was sent on, which alone can end it early.
    std::weak_ptr<HttpClient> _client = {};
    bool _sent = false;
};

} // namespace engine
