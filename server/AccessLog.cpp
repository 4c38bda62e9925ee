/*
 * Formats one line per request and writes it to a shared stream. Write stamps the time and lets
 * Entry build the rest, which passes the method and path through Printable.
 */
#include "server/AccessLog.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr std::size_t kMaxShown = 256;

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (text.empty()) return "-";
    std::string out;
    // The limit counts input bytes; with every byte escaped to four characters, the output can
    // reach 1024 plus the dots.
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Space is escaped because it separates the fields, and the backslash so that a literal
        // one cannot pass for an escape: "a b" becomes a\x20b.
        if (byte <= 0x20 || byte >= 0x7f || byte == '\\' || byte == '"') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (text.size() > kMaxShown) out += "...";
    return out;
}

} // namespace

std::string AccessLog::Entry(std::string_view method, std::string_view path, int status, std::size_t bytes,
                             std::optional<std::chrono::microseconds> taken) {
    char duration[32] = "-";
    if (taken) std::snprintf(duration, sizeof duration, "%.1fms", static_cast<double>(taken->count()) / 1000.0);
    return Printable(method) + " " + Printable(path) + " " + std::to_string(status) + " " + std::to_string(bytes) +
           " " + duration;
}

void AccessLog::Write(std::string_view method, std::string_view path, int status, std::size_t bytes,
                      std::optional<std::chrono::microseconds> taken) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string line = std::string(stamp) + " " + Entry(method, path, status, bytes, taken) + "\n";
    // Held through the flush so that lines from different threads do not mix.
    std::lock_guard lock(_mutex);
    *_out << line << std::flush;
}
