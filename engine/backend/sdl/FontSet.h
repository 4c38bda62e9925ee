#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine::sdl {

// The game's fonts by pixel size: Noto Sans regular and bold, opened on first use. A font file that
// is missing or unreadable is reported once and then reads as null, so its texts draw nothing.
class FontSet {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

    FontSet();
    FontSet(std::filesystem::path regular, std::filesystem::path bold);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font at `pixelSize` (clamped to 1..512); a missing bold file falls back to the regular one.
    TTF_Font* Get(int pixelSize, bool bold);

private:
    TTF_Font* Open(const std::filesystem::path& file, int pixelSize, bool& reported);

    std::filesystem::path regular_;
    std::filesystem::path bold_;
    bool ready_ = false;
    bool regularMissing_ = false;
    bool boldMissing_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine::sdl
