#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A sound by name: the resource it comes from (a path without extension, ".ogg" or ".wav") and
// the file found for it. A clip made from a resource path looks its file up when it is first
// needed, and again on later requests while the file is missing, so content that arrives after
// start-up is picked up. The backends read the file; the clip only knows where it is.
class AudioClip {
public:
    // Tried in this order for every resource folder.
    static constexpr std::string_view kOgg = ".ogg";
    static constexpr std::string_view kWav = ".wav";

    // A clip whose file is looked up lazily from `resourcePath` ("Audio/tap").
    AudioClip(std::string name, std::string resourcePath);

    // The clip of the resource at once, named after the last part of the path; null when no
    // ".ogg" or ".wav" file exists for it.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // A clip of a file already found; null when the path is empty or the file is missing.
    static std::shared_ptr<AudioClip> FromFile(std::string name, std::filesystem::path file);

    const std::string& name() const { return name_; }
    const std::string& resourcePath() const { return resourcePath_; }
    // The sound file; empty while none exists.
    const std::filesystem::path& file() const;
    bool available() const { return !file().empty(); }
    // Seconds, from a WAV header; 0 when the file does not tell (other formats, damaged header).
    double length() const;

private:
    std::string name_;
    std::string resourcePath_;
    mutable std::filesystem::path file_{};
    mutable std::optional<double> length_{};
};

} // namespace engine
