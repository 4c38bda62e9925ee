#pragma once
// Sound files for tests: silent WAV files of a given length in a temporary resource folder that
// is searched first, and the recording backend the engine plays into.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Resources.h"

namespace audio_test {

// 8 kHz, mono, 8 bits: one byte a sample, so the data size is 8000 bytes a second.
inline void WriteWav(const std::filesystem::path& file, double seconds) {
    const auto samples = static_cast<uint32_t>(seconds * 8000.0);
    auto le32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    std::string bytes = "RIFF";
    le32(bytes, 36 + samples);
    bytes += "WAVEfmt ";
    le32(bytes, 16);
    le16(bytes, 1);     // PCM
    le16(bytes, 1);     // mono
    le32(bytes, 8000);  // sample rate
    le32(bytes, 8000);  // byte rate
    le16(bytes, 1);     // block align
    le16(bytes, 8);     // bits
    bytes += "data";
    le32(bytes, samples);
    bytes.append(samples, static_cast<char>(0x80));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A temporary resource folder put first in the search list for the life of the object. With
// `keepDefaultFolders` false it is the only one, so nothing of the real content leaks in.
class SoundFolder {
public:
    explicit SoundFolder(bool keepDefaultFolders = true) {
        std::random_device device;
        _root = std::filesystem::temp_directory_path() /
                ("lumivex-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(_root);
        std::vector<std::filesystem::path> folders{_root};
        if (keepDefaultFolders)
            for (const auto& f : engine::Resources::DefaultFolders()) folders.push_back(f);
        engine::Resources::SetFolders(std::move(folders));
    }
    ~SoundFolder() {
        engine::Resources::ResetFolders();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& root() const { return _root; }
    // A silent WAV at a resource path without extension ("Audio/tap").
    std::filesystem::path Wav(std::string_view resourcePath, double seconds = 1.0) const {
        const auto file = _root / (std::string(resourcePath) + ".wav");
        WriteWav(file, seconds);
        return file;
    }
    // Any file under the resource folder, e.g. an ".ogg" the recorder cannot time.
    std::filesystem::path File(std::string_view relativePath, std::string_view bytes = "sound") const {
        const auto file = _root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    void Remove(std::string_view relativePath) const {
        std::error_code ec;
        std::filesystem::remove(_root / relativePath, ec);
    }

private:
    std::filesystem::path _root;
};

inline engine::RecordingAudioBackend& Recorder() {
    engine::RecordingAudioBackend* recorder = engine::RecordingAudioBackend::Installed();
    if (!recorder) {
        engine::AudioBackend::Install(nullptr);
        recorder = engine::RecordingAudioBackend::Installed();
    }
    return *recorder;
}

} // namespace audio_test
