#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The log on disk, for a player to attach to a bug report: one line per log line with its time (UTC) and
// "[error]" on error lines. When a line would take the file past its size limit, the file moves to
// "<name>.1" (replacing the older one) and a fresh file starts, so the two never hold more than about
// twice the limit. Each line is flushed, so a crash keeps everything written before it. Not thread-safe
// by itself: Log serialises the calls.
class LogFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    // Appends to `file` (made if missing). A file that cannot be opened leaves the log without one; the
    // reason is in *error.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string* error = nullptr);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(bool error, std::string_view text);
    const std::filesystem::path& path() const { return path_; }
    // The file a rotation moves the full one to.
    static std::filesystem::path RotatedPath(const std::filesystem::path& file);
    // "2026-12-25 04:10:11.123Z" for a time in milliseconds since 1970.
    static std::string FormatTime(std::int64_t unixMilliseconds);

private:
    LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size, std::uintmax_t maxBytes);
    void Rotate();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    std::uintmax_t maxBytes_ = kDefaultMaxBytes;
};

} // namespace engine
