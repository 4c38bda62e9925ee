#pragma once
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Reads lines from a stream on a thread of its own, so a window can keep drawing while it waits
// for the next automation command. Lines are read as InputLine reads them.
class StdinLines {
public:
    // The stream must live as long as the process (standard input).
    StdinLines(std::istream& in, size_t keep);
    StdinLines(const StdinLines&) = delete;
    StdinLines& operator=(const StdinLines&) = delete;

    // The next complete line, if one has arrived.
    std::optional<std::string> TryPop();
    // True once the stream ended and every line was taken.
    bool finished();

private:
    // Shared with the reader, which is detached: a blocked read cannot be interrupted.
    struct Queue {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};
