#include "app/StdinLines.h"

#include <thread>

StdinLines::StdinLines(std::istream& in) {
    std::thread([queue = queue_, &in] {
        for (std::string line; std::getline(in, line);) {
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
