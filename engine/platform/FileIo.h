#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reads and crash-safe whole-file writes. Failures are reported by the return value only;
// callers decide what to log.
class FileIo {
public:
    // Larger files are not read: far above any picture or table of ours.
    static constexpr std::size_t kDefaultMaxBytes = 256u * 1024u * 1024u;

    // The file's bytes, or nullopt when it is missing, a symbolic link, not a regular file (a FIFO or a
    // device is never opened in a way that could block), larger than maxBytes or unreadable.
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file,
                                                         std::size_t maxBytes = kDefaultMaxBytes);
    static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                               std::size_t maxBytes = kDefaultMaxBytes);
    // The same for a file below folder ("Flags/Flags_3.jpg"): no component of relative may be a symbolic
    // link, so the read cannot leave the folder; a relative path that is absolute or holds ".." is refused.
    static std::optional<std::vector<uint8_t>> ReadBytesInFolder(const std::filesystem::path& folder,
                                                                 std::string_view relative,
                                                                 std::size_t maxBytes = kDefaultMaxBytes);

    // Write to a temporary file beside the target, flush it to disk and rename it over the target, so that
    // a crash leaves either the old or the new content. The temporary file is made afresh, never through a
    // link left in its place. On failure *error (when given) says why.
    static bool WriteAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                std::string* error = nullptr);
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view text,
                                std::string* error = nullptr);
};

} // namespace engine
