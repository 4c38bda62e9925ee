/*
 * Builds a transfer from a URL, limits and an optional form, hands it to the current engine's
 * client and reports how it ended. Nothing goes out until Send, which awaiting calls too. Status,
 * error and body are read straight from the shared transfer, and a request that goes away before
 * its transfer has ended asks the client to abort it. A moved-from request holds no transfer and
 * answers with empty values.
 */
#include "engine/platform/HttpRequest.h"

#include "engine/core/Engine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpTransfer.h"

#include <utility>

namespace engine {
namespace {

// Static, so that error() can return a reference even when there is no transfer to refer to.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

const std::vector<uint8_t>& EmptyBody() {
    static const std::vector<uint8_t> empty;
    return empty;
}

HttpTransfer::Settings SettingsFor(std::string url, const HttpRequest::Limits& limits) {
    HttpTransfer::Settings settings;
    settings.url = std::move(url);
    settings.maxBodyBytes = limits.maxBodyBytes;
    settings.connectTimeout = limits.connectTimeout;
    settings.totalTimeout = limits.totalTimeout;
    return settings;
}

} // namespace

HttpRequest::HttpRequest(std::shared_ptr<HttpTransfer> transfer) : _transfer(std::move(transfer)) {}

HttpRequest HttpRequest::Get(std::string url, const Limits& limits) {
    return HttpRequest(std::make_shared<HttpTransfer>(SettingsFor(std::move(url), limits)));
}

HttpRequest HttpRequest::Post(std::string url, const HttpForm& form, const Limits& limits) {
    HttpTransfer::Settings settings = SettingsFor(std::move(url), limits);
    settings.post = true;
    settings.postBody = form.Encode();
    return HttpRequest(std::make_shared<HttpTransfer>(std::move(settings)));
}

HttpRequest::HttpRequest(HttpRequest&& other) noexcept
    : _transfer(std::move(other._transfer)), _client(std::move(other._client)),
      _sent(std::exchange(other._sent, false)) {}

// Drop runs first because overwriting _transfer alone would leave the old exchange in flight; the
// self check keeps it from ending the very request being moved.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        Drop();
        _transfer = std::move(other._transfer);
        _client = std::move(other._client);
        _sent = std::exchange(other._sent, false);
    }
    return *this;
}

HttpRequest::~HttpRequest() { Drop(); }

void HttpRequest::Drop() {
    // A request that was never sent is not done either, but its _client is empty, so lock() gives
    // null and there is nothing to abort.
    if (_transfer && !_transfer->done())
        if (const std::shared_ptr<HttpClient> client = _client.lock()) client->Abort(_transfer, "the request was dropped");
    _transfer.reset();
    _client.reset();
}

void HttpRequest::Send() {
    if (!_transfer || _sent) return;
    // Set before the client is looked up, so an attempt that fails for want of an engine is not
    // repeated.
    _sent = true;
    HttpClient* client = HttpClient::Current();
    if (!client) {
        _transfer->Fail("no engine is running to send the request");
        return;
    }
    _client = client->weak_from_this();
    client->Start(_transfer);
}

bool HttpRequest::isDone() const { return _transfer && _transfer->done(); }
bool HttpRequest::isNetworkError() const { return _transfer && _transfer->networkError(); }
bool HttpRequest::isHttpError() const { return _transfer && _transfer->httpError(); }
long HttpRequest::responseCode() const { return _transfer ? _transfer->responseCode() : 0; }
const std::string& HttpRequest::error() const { return _transfer ? _transfer->error() : EmptyText(); }
const std::vector<uint8_t>& HttpRequest::body() const { return _transfer ? _transfer->body() : EmptyBody(); }

std::string_view HttpRequest::text() const {
    const std::vector<uint8_t>& bytes = body();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool HttpRequest::await_ready() {
    Send();
    // A request that has already ended, such as one sent with no engine running, does not suspend
    // the routine.
    return !_transfer || _transfer->done();
}

void HttpRequest::await_suspend(Routine::Handle handle) const {
    // The check holds its own reference to the transfer, so it stays valid if the request is moved
    // or destroyed while the routine waits.
    std::shared_ptr<HttpTransfer> transfer = _transfer;
    handle.promise().ready = [transfer] { return transfer->done(); };
    handle.promise().suspendedAtFrame = Engine::Require().frameCount();
}

} // namespace engine
