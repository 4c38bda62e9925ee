#pragma once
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
    // The file's bytes, or nullopt when it is missing, not a regular file or unreadable.
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file);
    static std::optional<std::string> ReadText(const std::filesystem::path& file);

    // Write to a temporary file beside the target, flush it to disk and rename it over the target, so that
    // a crash leaves either the old or the new content. On failure *error (when given) says why.
    static bool WriteAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                std::string* error = nullptr);
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view text,
                                std::string* error = nullptr);
};

} // namespace engine
