#pragma once
// Speaks HTTP over a plain loopback socket byte for byte, for requests no client library would send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace lumivex::test {

class RawHttp {
public:
    explicit RawHttp(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Bounds a failing test only.
        timeval wait{20, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawHttp() {
        if (socket_ >= 0) ::close(socket_);
    }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything until the server closes the connection (or the bounding timeout).
    std::string ReadAll(bool* closedByServer = nullptr) {
        std::string out;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n > 0) {
                out.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (closedByServer) *closedByServer = n == 0 || errno == ECONNRESET;
            return out;
        }
    }
    // One answer with a Content-Length, leaving the connection open.
    std::string ReadOne() {
        std::string out;
        char c = 0;
        while (out.find("\r\n\r\n") == std::string::npos && ::recv(socket_, &c, 1, 0) == 1) out += c;
        const std::size_t at = out.find("Content-Length: ");
        std::size_t length = at == std::string::npos ? 0 : std::strtoul(out.c_str() + at + 16, nullptr, 10);
        char buffer[16384];
        while (length > 0) {
            const ssize_t n = ::recv(socket_, buffer, std::min(length, sizeof buffer), 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
            length -= static_cast<size_t>(n);
        }
        return out;
    }
    // One request with "Connection: close"; the whole answer. A body, even an empty one, goes with its length.
    static std::string Exchange(int port, const std::string& requestLineAndHeaders,
                                const std::optional<std::string>& body = std::nullopt) {
        RawHttp http(port);
        http.Send(requestLineAndHeaders + "Host: 127.0.0.1\r\nConnection: close\r\n" +
                  (body ? "Content-Length: " + std::to_string(body->size()) + "\r\n" : std::string()) + "\r\n" +
                  body.value_or(std::string()));
        return http.ReadAll();
    }
    // The status of an answer: "HTTP/1.1 404 Not Found" gives 404; 0 for none.
    static int Status(const std::string& answer) {
        if (answer.size() < 12 || answer.compare(0, 5, "HTTP/") != 0) return 0;
        return std::atoi(answer.c_str() + 9);
    }
    static std::string Body(const std::string& answer) {
        const std::size_t end = answer.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : answer.substr(end + 4);
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

} // namespace lumivex::test
