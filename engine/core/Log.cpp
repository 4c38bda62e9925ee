/*
 * Collects log lines from the whole process in one shared state and passes each on to the optional
 * log file and stderr. Info and Error both end in Write, which holds the mutex across all three
 * outputs, so lines keep the same order in each.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/LogFile.h"

namespace engine {
namespace {
// Bounded so that a long session cannot grow the log without limit.
constexpr size_t kMaxLines = 20000;

struct LogState {
    // Service threads may log; readers are on the main thread.
    std::mutex mutex;
    std::vector<Log::Line> lines;
    bool echo = true;
    std::unique_ptr<LogFile> file;
};

LogState& State() {
    // Built on first use, so logging also works during static initialisation.
    static LogState state;
    return state;
}

void Write(bool error, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Dropping half at once keeps the costly front erase rare: at 20000 lines the oldest 10000 go,
    // and the new line makes 10001.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back({error, std::string(text)});
    if (s.file) s.file->Write(error, text);
    // The view need not end in a null character, so its length is passed as the precision.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::Info(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }
const std::vector<Log::Line>& Log::Lines() { return State().lines; }

std::vector<std::string> Log::ErrorLines() {
    std::vector<std::string> out;
    for (const Line& l : State().lines)
        if (l.error) out.push_back(l.text);
    return out;
}

void Log::Clear() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}
void Log::SetEcho(bool echo) { State().echo = echo; }

bool Log::SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string* error) {
    std::unique_ptr<LogFile> opened;
    if (!file.empty()) {
        // Opened before the state is touched, so a failure leaves the current file in use.
        opened = LogFile::Open(file, maxBytes == 0 ? LogFile::kDefaultMaxBytes : maxBytes, error);
        if (!opened) return false;
    }
    std::lock_guard lock(State().mutex);
    State().file = std::move(opened);
    return true;
}

std::filesystem::path Log::FilePath() {
    std::lock_guard lock(State().mutex);
    return State().file ? State().file->path() : std::filesystem::path();
}

} // namespace engine
