#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class HttpTransfer;

// The engine's HTTP client: one curl multi handle per engine, polled once per frame from a frame hook, so
// exchanges run without threads and never block a frame. Connections are kept and reused between requests.
// Main thread only; requests reach it through HttpRequest.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of Engine::Current(), made (and hooked into its frames) on first use; null when no engine
    // is running.
    static HttpClient* Current();

    // Certificates are checked against this file of authorities (PEM) instead of the system's when it is
    // set; empty goes back to the system's. Every later request uses it.
    static void SetCaFile(std::string file);
    static std::string CaFile();

    void Start(const std::shared_ptr<HttpTransfer>& transfer);
    // Ends an exchange still in flight; its transfer reads as a network error.
    void Abort(const std::shared_ptr<HttpTransfer>& transfer, const std::string& why);
    // Moves every exchange on as far as it goes without waiting and ends those that are complete.
    void Poll();
    std::size_t ActiveCount() const { return _active.size(); }

private:
    void* _multi = nullptr;
    // By easy handle.
    std::map<void*, std::shared_ptr<HttpTransfer>> _active = {};
};

} // namespace engine
