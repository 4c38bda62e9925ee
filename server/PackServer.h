#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <httplib.h>

#include "server/AccessLog.h"
#include "server/PackCatalog.h"
#include "server/PackLists.h"


// The picture-pack server on cpp-httplib: the pack-list request and the pack pictures, over HTTPS (or
// plain HTTP behind a TLS proxy). It keeps no state between requests, so any number of instances answer
// alike. Every refusal is a 4xx with a JSON body {"error": reason}.
class PackServer {
public:
    // Requests on one kept connection before the server closes it.
    static constexpr std::size_t kKeepAliveRequests = 128;
    // Connections the kernel completes and holds for the server before it accepts them.
    static constexpr int kListenBacklog = 1024;

    struct Settings {
        bool plainHttp = false;
        std::filesystem::path cert = {};
        std::filesystem::path key = {};
        // Empty: this server's own picture address.
        std::string publicBaseUrl = {};
        int readTimeoutSeconds = 5;
        int threads = 0;
        // The list request's form is a few dozen bytes.
        std::size_t maxBodyBytes = 4096;
    };

    // Null, with the reason in *error, when the TLS settings cannot be used.
    static std::unique_ptr<PackServer> Create(const PackCatalog& catalog, Settings settings, std::ostream& accessLog,
                                              std::string* error);
    ~PackServer();
    PackServer(const PackServer&) = delete;
    PackServer& operator=(const PackServer&) = delete;

    // Takes the address (port 0 picks a free port) and makes the lists. False, with *error, when the
    // address is taken or not this machine's.
    bool Bind(const std::string& host, int port, std::string* error);
    // Serves until Stop (from any thread).
    void Run();
    void Stop();

    int port() const { return _port; }
    // This server's own address: "https://127.0.0.1:8443".
    const std::string& baseUrl() const { return _baseUrl; }
    // Where the lists send clients for pictures.
    const std::string& publicBaseUrl() const { return _publicBaseUrl; }

private:
    PackServer(const PackCatalog& catalog, Settings settings, std::ostream& accessLog);
    void Route();

    const PackCatalog& _catalog;
    Settings _settings = {};
    AccessLog _log;
    std::unique_ptr<httplib::Server> _server = nullptr;
    std::unique_ptr<PackLists> _lists = nullptr;
    int _port = 0;
    // The listening socket, as the library's socket options saw it last.
    int _listenSocket = -1;
    std::string _baseUrl = {};
    std::string _publicBaseUrl = {};
};
