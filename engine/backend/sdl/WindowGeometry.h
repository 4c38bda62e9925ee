#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// Where the window was when the game last closed, kept in a small file of the data folder
// ("window.json"), so the next start opens it there. Sizes are in screen points.
struct WindowGeometry {
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };

    static constexpr const char* kFileName = "window.json";
    // Smaller than this and the canvas is unreadable; the window's own minimum.
    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;

    // The window's place and size out of full screen, and whether it was in full screen.
    Rect windowed = {};
    bool fullscreen = false;

    bool operator==(const WindowGeometry&) const = default;

    std::string ToJson() const;
    // Nullopt for a text that is not this form, or a size below the minimum or beyond 16384.
    static std::optional<WindowGeometry> FromJson(std::string_view text);
    // Nullopt when the file is missing or unreadable (a damaged file is only logged).
    static std::optional<WindowGeometry> Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;

    // The saved place made fit for the displays there are now: a window whose title bar would lie on no
    // display (a monitor unplugged since) moves to the middle of the first one, and a window larger than
    // its display shrinks to it. Nullopt when there is no display to place it on.
    static std::optional<Rect> Fit(const Rect& saved, const std::vector<Rect>& displays);
};

} // namespace engine::sdl
