/*
 * Appends timestamped lines to a file and moves it aside when the next line would pass the limit.
 * Write compares its running byte count with the limit, calls Rotate if needed, then writes and
 * flushes. A null file_ after a failed reopen turns later writes into no-ops.
 */
#include "engine/core/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

namespace engine {

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                       std::string* error) {
    std::FILE* f = std::fopen(file.c_str(), "ae");
    if (!f) {
        if (error) *error = "cannot open the log file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::error_code ec;
    // Bytes left by earlier sessions count towards the limit, since the file is opened for
    // appending.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return std::unique_ptr<LogFile>(new LogFile(file, f, ec ? 0 : size, maxBytes == 0 ? kDefaultMaxBytes : maxBytes));
}

LogFile::LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size, std::uintmax_t maxBytes)
    : path_(std::move(path)), file_(file), size_(size), maxBytes_(maxBytes) {}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

std::filesystem::path LogFile::RotatedPath(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated += ".1";
    return rotated;
}

std::string LogFile::FormatTime(std::int64_t ms) {
    // Rounds down for times before 1970, so the milliseconds stay within 0 to 999: -1 ms gives
    // second -1 and 999 ms.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<std::int64_t>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

void LogFile::Rotate() {
    std::fclose(file_);
    // Cleared so that neither Write nor the destructor can use the closed handle.
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, RotatedPath(path_), ec);
    // A file that cannot move is started afresh instead, so it still cannot grow without bound.
    file_ = std::fopen(path_.c_str(), ec ? "we" : "ae");
    size_ = 0;
}

void LogFile::Write(bool error, std::string_view text) {
    if (!file_) return;
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::string line = FormatTime(ms);
    line += error ? " [error] " : " ";
    line += text;
    line += '\n';
    // With a limit of 100 and 90 bytes used, a 20-byte line rotates first, while a 10-byte line
    // still fits. An empty file never rotates, so a line longer than the limit is written whole.
    if (size_ > 0 && size_ + line.size() > maxBytes_) {
        Rotate();
        if (!file_) return;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) == line.size()) size_ += line.size();
    std::fflush(file_);
}

} // namespace engine
