/*
 * Reads lines on a detached thread into a mutex-guarded queue, which TryPop empties without
 * waiting for input.
 */
#include "app/StdinLines.h"

#include <thread>

#include "app/InputLine.h"

StdinLines::StdinLines(std::istream& in, size_t keep) {
    // The thread has its own copy of the queue pointer but only a reference to the stream, which
    // must outlive it.
    std::thread([queue = queue_, &in, keep] {
        for (std::string line; InputLine::Read(in, line, keep);) {
            const std::lock_guard lock(queue->mutex);
            queue->lines.push_back(std::move(line));
        }
        const std::lock_guard lock(queue->mutex);
        queue->ended = true;
    }).detach();
}

std::optional<std::string> StdinLines::TryPop() {
    const std::lock_guard lock(queue_->mutex);
    if (queue_->lines.empty()) return std::nullopt;
    std::string line = std::move(queue_->lines.front());
    queue_->lines.pop_front();
    return line;
}

bool StdinLines::finished() {
    const std::lock_guard lock(queue_->mutex);
    return queue_->ended && queue_->lines.empty();
}
