#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: plain and error lines, kept in memory so tests and the automation mode can read them.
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
};

} // namespace engine
