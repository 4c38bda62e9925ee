#include "server/PackServer.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <variant>

#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"
#include "server/ListRequest.h"
#include "server/PictureRequest.h"
#include "server/TlsSetup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each request is handled on one pool thread from routing to the log line.
thread_local Clock::time_point g_requestStart = {};
thread_local bool g_packedBody = false;

const Refusal kPackedRefusal{415, "packed (Content-Encoding) bodies are refused"};

std::string ErrorJson(const std::string& reason) {
    return engine::WriteJson([&](engine::JsonWriter& w) {
               w.StartObject();
               w.Key("error");
               engine::WriteJsonString(w, reason);
               w.EndObject();
               return true;
           })
        .value_or("{}");
}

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

void Refuse(httplib::Response& response, const Refusal& refusal) {
    response.status = refusal.status;
    if (!refusal.allow.empty()) response.set_header("Allow", refusal.allow);
    response.set_content(ErrorJson(refusal.reason), "application/json");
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
    if (_settings.threads > 0) {
        const int threads = _settings.threads;
        s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    }

    s.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        g_requestStart = Clock::now();
        // The library unpacks a packed body while reading it, with no limit on what it grows to: a few
        // kilobytes could become gigabytes. Such a body is read as it came (within the body limit) and
        // refused, rather than left unread, which would have it parsed as the connection's next request.
        g_packedBody = request.has_header("Content-Encoding");
        if (g_packedBody) const_cast<httplib::Request&>(request).headers.erase("Content-Encoding");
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
            response.set_content(ErrorJson(StatusReason(response.status)), "application/json");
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
        Refuse(response, Refusal{500, "internal error"});
    });

    s.Post(ListRequest::kPath, [this](const httplib::Request& request, httplib::Response& response) {
        if (g_packedBody) return Refuse(response, kPackedRefusal);
        const auto read = ListRequest::Read(request, _catalog);
        if (const auto* refusal = std::get_if<Refusal>(&read)) return Refuse(response, *refusal);
        const auto& list = std::get<ListRequest>(read);
        const std::string* json = _lists ? _lists->Find(list.id, list.language) : nullptr;
        if (!json) return Refuse(response, Refusal{404, "no such pack"});
        response.set_content(*json, "application/json; charset=utf-8");
    });
    s.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        if (g_packedBody) return Refuse(response, kPackedRefusal);
        if (request.path == ListRequest::kPath) return Refuse(response, Refusal{405, "use POST", "POST"});
        const auto read = PictureRequest::RelativePath(request.target, request.path);
        if (const auto* refusal = std::get_if<Refusal>(&read)) return Refuse(response, *refusal);
        const std::filesystem::path* file = _catalog.FindPicture(std::get<std::string>(read));
        if (!file) return Refuse(response, Refusal{404, "no such picture"});
        std::optional<std::vector<uint8_t>> bytes = engine::FileIo::ReadBytes(*file);
        if (!bytes) {
            std::cerr << "lumivex-packserver: cannot read " << file->string() << std::endl;
            return Refuse(response, Refusal{404, "no such picture"});
        }
        response.set_header("Cache-Control", "public, max-age=86400");
        response.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(), "image/jpeg");
    });
    const auto wrongMethod = [](const httplib::Request& request, httplib::Response& response) {
        if (g_packedBody) return Refuse(response, kPackedRefusal);
        if (request.path == ListRequest::kPath) return Refuse(response, Refusal{405, "use POST", "POST"});
        if (request.path.starts_with(PictureRequest::kPrefix))
            return Refuse(response, Refusal{405, "use GET", "GET, HEAD"});
        Refuse(response, Refusal{404, "not found"});
    };
    s.Post(".*", wrongMethod);
    s.Put(".*", wrongMethod);
    s.Patch(".*", wrongMethod);
    s.Delete(".*", wrongMethod);
    s.Options(".*", wrongMethod);
}

bool PackServer::Bind(const std::string& host, int port, std::string* error) {
    errno = 0;
    if (port == 0) {
        _port = _server->bind_to_any_port(host);
    } else if (_server->bind_to_port(host, port)) {
        _port = port;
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
