#pragma once
// A cpp-httplib server on a free loopback port, run on a thread of its own for the length of a test.
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace lumivex::test {

inline std::filesystem::path TlsFile(const std::string& name) {
    return std::filesystem::path(LUMIVEX_TEST_TLS_DIR) / name;
}

class LocalHttpServer {
public:
    // Plain HTTP.
    LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with a certificate and key from the test certificate folder ("server", "rogue"...).
    explicit LocalHttpServer(const std::string& certificate)
        : server_(std::make_unique<httplib::SSLServer>(TlsFile(certificate + ".pem").c_str(),
                                                       TlsFile(certificate + ".key").c_str())),
          tls_(true) {}
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& routes() { return *server_; }

    // Binds and serves; false when the server could not start.
    bool Start() {
        if (!server_->is_valid()) return false;
        // Stopping waits for kept connections to time out.
        server_->set_keep_alive_timeout(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 500 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_->is_running();
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path (https:// for a TLS server); host replaces 127.0.0.1 when given.
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
};

} // namespace lumivex::test
