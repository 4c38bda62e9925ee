/*
 * Finds a clip's sound file and works out a WAV's duration from its header. Load and FromFile hand
 * out a clip only when its file exists, while a clip built directly may have none yet. file()
 * keeps the first path it finds; length() goes through file() and keeps its own result, so neither
 * notices a file replaced later.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/platform/Resources.h"

namespace engine {
namespace {

uint32_t ReadLe32(const char* bytes) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24;
}

// Walks the RIFF chunks for the byte rate ("fmt ") and the sample data size ("data").
double WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size())) return 0.0;
    if (std::string_view(riff.data(), 4) != "RIFF" || std::string_view(riff.data() + 8, 4) != "WAVE") return 0.0;
    uint32_t byteRate = 0;
    // A well-formed header has a handful of chunks; a damaged one must not loop for long.
    for (int chunk = 0; chunk < 64; ++chunk) {
        std::array<char, 8> header{};
        if (!in.read(header.data(), header.size())) return 0.0;
        const std::string_view id(header.data(), 4);
        const uint32_t size = ReadLe32(header.data() + 4);
        if (id == "fmt ") {
            std::array<char, 16> format{};
            if (size < format.size() || !in.read(format.data(), format.size())) return 0.0;
            // Offset 8 holds the bytes per second, after the 2-byte format tag, 2-byte channel
            // count and 4-byte sample rate.
            byteRate = ReadLe32(format.data() + 8);
            // RIFF pads odd-sized chunks to an even length: a size of 18 leaves 2 bytes to skip,
            // 19 leaves 3 plus the pad byte.
            in.seekg(static_cast<std::streamoff>(size - format.size() + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            // 352800 bytes at 176400 per second give 2.0. If no "fmt " chunk came first, the rate
            // is still 0 and the length stays unknown.
            return byteRate > 0 ? static_cast<double>(size) / byteRate : 0.0;
        } else {
            // Widened before the pad bit is added, so a size of 0xFFFFFFFF cannot wrap to 0.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
        }
        if (!in) return 0.0;
    }
    return 0.0;
}

std::string LastPart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

AudioClip::AudioClip(std::string name, std::string resourcePath)
    : name_(std::move(name)), resourcePath_(std::move(resourcePath)) {}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    auto clip = std::make_shared<AudioClip>(LastPart(resourcePath), std::string(resourcePath));
    return clip->available() ? clip : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string name, std::filesystem::path file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), std::string{});
    clip->file_ = std::move(file);
    return clip;
}

const std::filesystem::path& AudioClip::file() const {
    if (file_.empty() && !resourcePath_.empty()) file_ = Resources::FindFile(resourcePath_, {kOgg, kWav});
    return file_;
}

double AudioClip::length() const {
    if (length_) return *length_;
    const std::filesystem::path& found = file();
    // Returns without storing, so a file that turns up later still gets measured.
    if (found.empty()) return 0.0;
    length_ = found.extension() == kWav ? WavLength(found) : 0.0;
    return *length_;
}

} // namespace engine
