#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// One line per request: the time (UTC), method, path, status, bytes sent and the time taken. Never the
// query, the body or a header, so nothing a client sends beyond its path is written down; bytes of the
// path that could break a line or a terminal are written as \xNN.
class AccessLog {
public:
    explicit AccessLog(std::ostream& out) : _out(&out) {}

    void Write(std::string_view method, std::string_view path, int status, std::size_t bytes,
               std::optional<std::chrono::microseconds> taken);
    // The line without the time, for tests: "GET /x 200 12 0.3ms". A request refused before it was read
    // whole has no time taken ("-"), and an empty method or path shows as "-".
    static std::string Entry(std::string_view method, std::string_view path, int status, std::size_t bytes,
                             std::optional<std::chrono::microseconds> taken);

private:
    std::ostream* _out = nullptr;
    std::mutex _mutex = {};
};
