#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: plain and error lines, kept in memory so tests and the automation mode can read them, and
// written to a log file when the game gives one (LogFile: times, rotation at a size).
class Log {
public:
    struct Line {
        bool error = false;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static const std::vector<Line>& Lines();
    static std::vector<std::string> ErrorLines();
    static void Clear();
    // Echo every line to stderr as it is written (on by default).
    static void SetEcho(bool echo);
    // Writes every line from now on into `file` as well; false, with the reason in *error, when it cannot
    // be opened (the log goes on without it). An empty path closes the file.
    static bool SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes = 0, std::string* error = nullptr);
    // The log file in use; empty when there is none.
    static std::filesystem::path FilePath();
};

} // namespace engine
