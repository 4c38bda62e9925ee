#include "server/PackServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

#include "server/PackRoutes.h"
#include "server/PictureRequest.h"
#include "server/TlsSetup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each request is handled on one pool thread from routing to the log line.
thread_local Clock::time_point g_requestStart = {};
// The Content-Encoding headers taken off before the body is read, handed back to the routes.
thread_local httplib::Headers g_packedHeaders = {};

// For refusals the library makes itself (a body too large, a request line it cannot read).
std::string StatusReason(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 408: return "request timeout";
    case 413: return "the body is too large";
    case 414: return "the address is too long";
    case 415: return "unsupported body type";
    case 416: return "range not satisfiable";
    default: return status >= 500 ? "internal error" : "refused";
    }
}

void Refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(PackRoutes::ErrorJson(reason), "application/json");
}

std::string HostForUrl(const std::string& host) {
    const std::string name = host.empty() || host == "0.0.0.0" ? "127.0.0.1" : host == "::" ? "::1" : host;
    return name.find(':') != std::string::npos ? "[" + name + "]" : name;
}

} // namespace

PackServer::PackServer(const PackCatalog& catalog, Settings settings, std::ostream& accessLog)
    : _catalog(catalog), _settings(std::move(settings)), _log(accessLog) {}

PackServer::~PackServer() { Stop(); }

std::unique_ptr<PackServer> PackServer::Create(const PackCatalog& catalog, Settings settings, std::ostream& accessLog,
                                               std::string* error) {
    std::unique_ptr<PackServer> server(new PackServer(catalog, std::move(settings), accessLog));
    if (server->_settings.plainHttp) {
        server->_server = std::make_unique<httplib::Server>();
    } else {
        std::string why = "the TLS settings cannot be used";
        const auto cert = server->_settings.cert, key = server->_settings.key;
        auto tls = std::make_unique<httplib::SSLServer>(
            [&](SSL_CTX& context) { return TlsSetup::Configure(context, cert, key, &why); });
        if (!tls->is_valid()) {
            if (error) *error = why;
            return nullptr;
        }
        server->_server = std::move(tls);
    }
    server->Route();
    return server;
}

void PackServer::Route() {
    httplib::Server& s = *_server;
    s.set_payload_max_length(_settings.maxBodyBytes);
    s.set_read_timeout(_settings.readTimeoutSeconds, 0);
    s.set_write_timeout(_settings.readTimeoutSeconds, 0);
    s.set_keep_alive_timeout(_settings.readTimeoutSeconds);
    // The header and the body go out as separate writes: with Nagle's rule the body's last piece waits
    // for the client's delayed acknowledgement, about 40 ms a picture.
    s.set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, with which a second server of the same user binds a port
    // that one already serves and the two share its connections: the second start must fail instead.
    s.set_socket_options([this](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _listenSocket = socket;
    });
    // A pack's download is its list and a hundred pictures, on one connection rather than twenty-one.
    s.set_keep_alive_max_count(kKeepAliveRequests);
    if (_settings.threads > 0) {
        const int threads = _settings.threads;
        s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    }

    s.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        g_requestStart = Clock::now();
        // The library unpacks a packed body while reading it, with no limit on what it grows to: a few
        // kilobytes could become gigabytes. Such a body is read as it came (within the body limit) and
        // refused, rather than left unread, which would have it parsed as the connection's next request.
        g_packedHeaders.clear();
        auto& headers = const_cast<httplib::Request&>(request).headers;
        const auto [first, last] = headers.equal_range("Content-Encoding");
        g_packedHeaders.insert(first, last);
        headers.erase(first, last);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // Requests the library refuses before routing them (a request line it cannot read, an address too
        // long) were never timed.
        std::optional<std::chrono::microseconds> taken;
        if (g_requestStart != Clock::time_point{})
            taken = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_requestStart);
        g_requestStart = {};
        const std::size_t bytes = request.method == "HEAD" ? 0 : response.body.size();
        _log.Write(request.method, request.path, response.status, bytes, taken);
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            response.set_content(PackRoutes::ErrorJson(StatusReason(response.status)), "application/json");
    });
    s.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "lumivex-packserver: " << request.method << " failed: " << what << std::endl;
        Refuse(response, 500, "internal error");
    });

    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        httplib::Headers headers = request.headers;
        headers.insert(g_packedHeaders.begin(), g_packedHeaders.end());
        const PackRoutes routes(_catalog, _lists.get());
        PackRoutes::Response answer = routes.Handle(request.method, request.target, request.path, headers, request.body);
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.set_content(answer.body, answer.contentType);
    };
    s.Get(".*", handle);
    s.Post(".*", handle);
    s.Put(".*", handle);
    s.Patch(".*", handle);
    s.Delete(".*", handle);
    s.Options(".*", handle);
}

bool PackServer::Bind(const std::string& host, int port, std::string* error) {
    errno = 0;
    if (port == 0) {
        _port = _server->bind_to_any_port(host);
    } else if (_server->bind_to_port(host, port)) {
        _port = port;
    }
    if (_port > 0 && _listenSocket >= 0) {
        // The library listens with a backlog of 5, built into it: a burst of connections (a proxy opening
        // one per request, players arriving together) overflows it, and each dropped connection waits a
        // second for the retry. Listening again on the bound socket only raises the backlog.
        ::listen(_listenSocket, kListenBacklog);
    }
    if (_port <= 0) {
        const int why = errno;
        if (error)
            *error = "cannot listen on " + HostForUrl(host) + ":" + std::to_string(port) + ": " +
                     (why ? std::strerror(why) : "the address is taken or not this machine's");
        return false;
    }
    _baseUrl = std::string(_settings.plainHttp ? "http://" : "https://") + HostForUrl(host) + ":" + std::to_string(_port);
    _publicBaseUrl = _settings.publicBaseUrl.empty()
                         ? _baseUrl + std::string(PictureRequest::kPrefix.substr(0, PictureRequest::kPrefix.size() - 1))
                         : _settings.publicBaseUrl;
    _lists = std::make_unique<PackLists>(_catalog, _publicBaseUrl);
    return true;
}

void PackServer::Run() {
    if (_port > 0) _server->listen_after_bind();
}

void PackServer::Stop() {
    if (_server) _server->stop();
}
