/*
 * Keeps a record of the files a step produced, each with a fingerprint, so that a later run can
 * skip what is unchanged and remove what is no longer made. The constructor loads the previous
 * run's record, IsUpToDate asks it, and Record collects the files of this run. Finish deletes
 * whatever was recorded before but not now, then saves the new record. A file that was skipped as
 * up to date must therefore be recorded too, or Finish deletes it.
 */
#include "tools/content/OutputManifest.h"

#include <cstdio>
#include <sstream>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"

std::string OutputManifest::Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        // The cast gives bytes above 127 the same value whether char is signed or not, so
        // fingerprints agree between platforms. The multiplication is meant to wrap, which
        // unsigned numbers do.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Room for 16 hexadecimal digits and the closing zero.
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

OutputManifest::OutputManifest(std::filesystem::path folder, std::string step)
    : _folder(std::move(folder)), _step(std::move(step)) {
    const std::optional<std::string> text = engine::FileIo::ReadText(RecordFile());
    // Without a record no file counts as up to date and none as stale, as on a first run.
    if (!text) return;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // A line is the fingerprint, a tab and the relative path; one without a tab is passed
        // over.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string relative = line.substr(tab + 1);
        // A damaged record must never make us delete outside the folder.
        if (!engine::DataFolder::IsSafeRelativePath(relative)) continue;
        _previous[std::move(relative)] = line.substr(0, tab);
    }
}

std::filesystem::path OutputManifest::RecordFile() const { return _folder / (".lumivex-" + _step + ".manifest"); }

// Reads the previous record without the lock, so it must not run while Finish replaces that
// record. The file must also still exist, so a deleted output is made again; its content is not
// read.
bool OutputManifest::IsUpToDate(const std::string& relative, const std::string& fingerprint) const {
    const auto it = _previous.find(relative);
    if (it == _previous.end() || it->second != fingerprint) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(_folder / relative, ec);
}

void OutputManifest::Record(const std::string& relative, const std::string& fingerprint) {
    std::lock_guard lock(_mutex);
    _current[relative] = fingerprint;
}

size_t OutputManifest::StaleCount() const {
    std::lock_guard lock(_mutex);
    size_t count = 0;
    for (const auto& entry : _previous)
        if (!_current.contains(entry.first)) ++count;
    return count;
}

bool OutputManifest::Finish(std::string* error) {
    std::lock_guard lock(_mutex);
    // Runs before the new record is saved, while the old one still names the files to remove.
    for (const auto& entry : _previous) {
        if (_current.contains(entry.first)) continue;
        std::error_code ec;
        std::filesystem::remove(_folder / entry.first, ec);
    }
    // The map is sorted by path, so the same files give the same text in whatever order threads
    // recorded them.
    std::string text;
    for (const auto& [relative, fingerprint] : _current) text += fingerprint + "\t" + relative + "\n";
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (!engine::FileIo::WriteAtomically(RecordFile(), text, error)) return false;
    // Only a saved record becomes the previous one; after that StaleCount gives 0.
    _previous = _current;
    return true;
}
