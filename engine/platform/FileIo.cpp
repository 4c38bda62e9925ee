/*
 * Reads whole files and replaces them atomically through POSIX descriptors, each held by an owner
 * that closes it on every return path. The read methods differ only in how they open the file; one
 * shared routine then checks type and size and collects the bytes. Reads below a folder open one
 * component at a time, relative to the descriptor of the one before. Writing goes through a
 * temporary file in a fixed order: write, flush, close, rename, flush the folder.
 */
#include "engine/platform/FileIo.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Sole owner of a descriptor, with -1 meaning none. It can be moved but not copied, since two
// owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : _fd(other.release()) {}
    // OpenBeneath relies on this when stepping down: the child is opened relative to the old
    // descriptor first, and only then is the old one closed here.
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (_fd >= 0) ::close(_fd);
            _fd = other.release();
        }
        return *this;
    }
    int get() const { return _fd; }
    // Gives up ownership; the caller must close the result, and the destructor then does nothing.
    int release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd = -1;
};

// Never follows a final symbolic link, and never waits on a FIFO or a device: non-blocking until it is
// known to be a regular file, where the flag changes nothing.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

template <typename Out>
std::optional<Out> ReadAll(const Fd& fd, std::size_t maxBytes) {
    // A failed open arrives here as -1, so the callers need no check of their own.
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file that was checked is the file that
    // is read even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return std::nullopt;
    try {
        Out out;
        // The size only saves reallocations; the loop reads to end of file, so a file that shrinks
        // gives fewer bytes. Failure to get the memory becomes nullopt through the catch below.
        out.reserve(static_cast<size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            // A signal interrupted the call before any data arrived, so it is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (out.size() + static_cast<size_t>(n) > maxBytes) return std::nullopt;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Walks relative from folder one component at a time, refusing a symbolic link anywhere on the way.
Fd OpenBeneath(const std::filesystem::path& folder, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return Fd(-1);
    // The base folder may itself be reached through a link; only the components below it may not.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    size_t start = 0;
    // For "Flags/Flags_3.jpg" the first pass opens the folder Flags inside dir, and the second
    // finds no further slash and opens the file there.
    for (;;) {
        if (dir.get() < 0) return Fd(-1);
        const size_t slash = relative.find('/', start);
        const std::string part(relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (part == "..") return Fd(-1);
        if (slash == std::string_view::npos) return Fd(::openat(dir.get(), part.c_str(), kReadFlags));
        // Empty and "." components stay in the same folder, so "a//b" and "a/./b" both mean "a/b".
        if (!part.empty() && part != ".")
            dir = Fd(::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = slash + 1;
    }
}

// Reads errno, so it must run before any cleanup call that could change it; the callers unlink
// only afterwards.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

} // namespace

std::optional<std::vector<uint8_t>> FileIo::ReadBytes(const std::filesystem::path& file, std::size_t maxBytes) {
    return ReadAll<std::vector<uint8_t>>(Fd(::open(file.c_str(), kReadFlags)), maxBytes);
}

std::optional<std::string> FileIo::ReadText(const std::filesystem::path& file, std::size_t maxBytes) {
    return ReadAll<std::string>(Fd(::open(file.c_str(), kReadFlags)), maxBytes);
}

std::optional<std::vector<uint8_t>> FileIo::ReadBytesInFolder(const std::filesystem::path& folder,
                                                              std::string_view relative, std::size_t maxBytes) {
    return ReadAll<std::vector<uint8_t>>(OpenBeneath(folder, relative), maxBytes);
}

bool FileIo::WriteAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error) {
    // Beside the target, so the rename stays within one file system, which an atomic replacement
    // needs. The process id keeps concurrent processes from sharing a temporary file.
    const std::filesystem::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    // One left by a crash of an earlier process with this id goes first: whatever it is, it is not followed.
    ::unlink(temp.c_str());
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Fail(error, "cannot create " + temp.string());
    size_t done = 0;
    // A write may take only part of the data, so done advances by what was accepted and the rest
    // is offered again.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "cannot write " + temp.string());
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Releasing before close stops the destructor from closing the number again. If fsync fails,
    // close is skipped here and the destructor does it.
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
        Fail(error, "cannot flush " + temp.string());
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        Fail(error, "cannot rename " + temp.string() + " to " + file.string());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is flushed.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is not checked, because the new content is already in place under its final name.
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

bool FileIo::WriteAtomically(const std::filesystem::path& file, std::string_view text, std::string* error) {
    return WriteAtomically(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

} // namespace engine
