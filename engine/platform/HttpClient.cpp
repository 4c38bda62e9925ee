/*
 * Runs HTTP transfers on a libcurl multi handle that a frame hook drives, so the calling thread
 * does not wait for the network. A started transfer is kept in a map under its easy handle until
 * it completes or is aborted, and its outcome is then delivered through the transfer object. There
 * is one client per engine, found through a registry that has no lock; the certificate file
 * setting has its own mutex.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/platform/HttpTransfer.h"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Registration {
    const Engine* engine = nullptr;
    // Weak, so that the registry does not keep a client alive after its engine's hook is gone.
    std::weak_ptr<HttpClient> client;
};

// The frame hook owns the client, so it ends with its engine; a later engine at the same address finds
// an expired entry.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

struct CaSetting {
    std::mutex mutex;
    std::string file;
};

CaSetting& Ca() {
    static CaSetting setting;
    return setting;
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

} // namespace

HttpClient::HttpClient() {
    static std::once_flag once;
    // The global setup is for the whole process and must come before the first multi handle,
    // however many clients are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Abort erases from _active, so the loop walks a copy, which also keeps each transfer alive
    // during the call. The handles must be detached before the multi handle is cleaned up.
    const auto active = _active;
    for (const auto& [easy, transfer] : active) Abort(transfer, "the engine stopped");
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

HttpClient* HttpClient::Current() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    auto& registry = Registry();
    std::erase_if(registry, [](const Registration& r) { return r.client.expired(); });
    for (const auto& r : registry)
        if (r.engine == engine)
            if (auto client = r.client.lock()) return client.get();
    auto client = std::make_shared<HttpClient>();
    registry.push_back(Registration{engine, client});
    // The hook's captured pointer is the one that keeps the client alive after this function
    // returns.
    engine->AddFrameHook([client](float) { client->Poll(); });
    return client.get();
}

void HttpClient::SetCaFile(std::string file) {
    std::lock_guard lock(Ca().mutex);
    Ca().file = std::move(file);
}

std::string HttpClient::CaFile() {
    std::lock_guard lock(Ca().mutex);
    return Ca().file;
}

void HttpClient::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    if (!transfer || transfer->done()) return;
    if (!_multi) {
        transfer->Fail("the HTTP client could not start");
        return;
    }
    CURL* easy = transfer->Open(CaFile());
    if (!easy) return;
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        transfer->Fail("the request could not be started");
        return;
    }
    // Holds the transfer while libcurl works with its handle, even if the caller drops its own
    // pointer.
    _active[easy] = transfer;
}

// The map is keyed by handle, so the transfer is searched for by value. One that is not active is
// still told that it failed.
void HttpClient::Abort(const std::shared_ptr<HttpTransfer>& transfer, const std::string& why) {
    for (auto it = _active.begin(); it != _active.end(); ++it) {
        if (it->second != transfer) continue;
        curl_multi_remove_handle(Multi(_multi), static_cast<CURL*>(it->first));
        _active.erase(it);
        break;
    }
    if (transfer) transfer->Fail(why);
}

void HttpClient::Poll() {
    if (!_multi || _active.empty()) return;
    int running = 0;
    // Does whatever can be done now and returns without waiting; finished transfers are collected
    // below.
    curl_multi_perform(Multi(_multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied first, because the message is no longer valid once its handle is removed.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(Multi(_multi), easy);
        const auto it = _active.find(easy);
        if (it == _active.end()) continue;
        // The local pointer keeps the transfer alive after its entry is erased. Erasing before
        // Finish means that code run from there may start or abort transfers without upsetting
        // this iterator.
        const std::shared_ptr<HttpTransfer> transfer = it->second;
        _active.erase(it);
        transfer->Finish(result);
    }
}

} // namespace engine
