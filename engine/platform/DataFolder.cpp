/*
 * Chooses the folder for persistent data and builds checked paths below it. The folder is worked
 * out afresh on each request, from the override when one is set and from the environment
 * otherwise, so a changed override takes effect at the next call. That override is the only shared
 * state and is read and written under a mutex; name checks and folder creation run outside the
 * lock.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

struct FolderState {
    std::mutex mutex;
    std::filesystem::path override;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// Only an absolute path counts: HOME first, then the password database entry of the real user id,
// else an empty path that callers must test for.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir == '/')
        return entry->pw_dir;
    return {};
}

// Control bytes shown as \xNN, so a refused name cannot break a log line.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and be escaped as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "lumivex";
    if (std::filesystem::path home = HomeFolder(); !home.empty()) return home / ".local" / "share" / "lumivex";
    return std::filesystem::temp_directory_path() / "lumivex";
}

std::string DataFolder::ForDisplay(const std::filesystem::path& path) {
    const std::string text = path.string();
    const std::string home = HomeFolder().string();
    // The character after the prefix must be a slash: with home /home/u, "/home/u/x" becomes "~/x"
    // while "/home/u2/x" stays whole. The home folder itself is also shown in full.
    if (home.empty() || home == "/" || !text.starts_with(home) || text.size() <= home.size() || text[home.size()] != '/')
        return text;
    return "~" + text.substr(home.size());
}

std::filesystem::path DataFolder::Path() {
    {
        // The override is copied out under the lock, which is released before the environment is
        // consulted.
        std::lock_guard lock(State().mutex);
        if (!State().override.empty()) return State().override;
    }
    return DefaultPath();
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(State().mutex);
    State().override = folder;
}

bool DataFolder::Ensure(std::string* error) {
    const std::filesystem::path folder = Path();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // The second look catches a path that exists without being a folder even though no error was
    // reported; ec is then clear and the message blames a file.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error) *error = "cannot create the data folder " + folder.string() + ": " +
                        (ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

std::optional<std::filesystem::path> DataFolder::Join(std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    return Path() / std::filesystem::path(relative);
}

bool DataFolder::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return false;
    // Compares whole components, so "a/../b" is refused but "a..b" passes. The last component ends
    // at size(), which puts start at size() + 1 and ends the loop.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would stop before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> DataFolder::CreateFolder(std::string_view name, std::string* error) {
    if (!IsPlainName(name)) {
        if (error) *error = "not a plain folder name: \"" + Printable(name) + "\"";
        return std::nullopt;
    }
    const std::filesystem::path folder = Path() / std::filesystem::path(name);
    std::error_code ec;
    // A link there could lead the files written into it anywhere.
    if (std::filesystem::is_symlink(folder, ec)) {
        if (error) *error = "the folder " + folder.string() + " is a link";
        return std::nullopt;
    }
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return folder;
    if (error)
        *error = "cannot create the folder " + folder.string() + ": " +
                 (ec ? ec.message() : std::string("a file is in the way"));
    return std::nullopt;
}

} // namespace engine
