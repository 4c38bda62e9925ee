/*
 * Turns a window's rectangle and full-screen flag into a small JSON text and back, and places a
 * saved rectangle on the displays present now. Save writes what ToJson builds. Load passes the
 * file's text through FromJson, which takes it whole or not at all, so a caller gets a
 * range-checked geometry or nullopt. Fit is a separate step that Load does not call: a loaded
 * rectangle may lie on no display until it has gone through Fit.
 */
#include "engine/backend/sdl/WindowGeometry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"

namespace engine::sdl {
namespace {

constexpr int kMaxSide = 16384;
// How much of the title bar must lie on a display for the player to grab it.
constexpr int kGrip = 48;

// Strict comparisons: rectangles that only touch along an edge do not overlap.
bool Overlaps(const WindowGeometry::Rect& a, const WindowGeometry::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

std::string WindowGeometry::ToJson() const {
    const std::optional<std::string> text = WriteJson([this](JsonWriter& w) {
        w.StartObject();
        w.Key("x");
        w.Int(windowed.x);
        w.Key("y");
        w.Int(windowed.y);
        w.Key("width");
        w.Int(windowed.width);
        w.Key("height");
        w.Int(windowed.height);
        w.Key("fullscreen");
        w.Bool(fullscreen);
        return w.EndObject();
    });
    // The fallback "{}" has no "x", so FromJson turns it down and the next start has no saved
    // place.
    return text.value_or("{}");
}

std::optional<WindowGeometry> WindowGeometry::FromJson(std::string_view text) {
    rapidjson::Document doc;
    if (!ParseJson(text, doc) || !doc.IsObject()) return std::nullopt;
    WindowGeometry g;
    // Leaves `out` alone and returns false when the key is absent or its value is not a whole
    // number that fits an int.
    auto integer = [&](const char* key, int& out) {
        const auto it = doc.FindMember(key);
        if (it == doc.MemberEnd() || !it->value.IsInt()) return false;
        out = it->value.GetInt();
        return true;
    };
    if (!integer("x", g.windowed.x) || !integer("y", g.windowed.y) || !integer("width", g.windowed.width) ||
        !integer("height", g.windowed.height))
        return std::nullopt;
    // These bounds also keep the sums Fit makes from the saved rectangle small: x + width is 32768
    // at most.
    if (g.windowed.width < kMinWidth || g.windowed.height < kMinHeight || g.windowed.width > kMaxSide ||
        g.windowed.height > kMaxSide || g.windowed.x < -kMaxSide || g.windowed.x > kMaxSide ||
        g.windowed.y < -kMaxSide || g.windowed.y > kMaxSide)
        return std::nullopt;
    // The flag may be missing and then stays false, but a value of another type rejects the whole
    // text.
    if (const auto it = doc.FindMember("fullscreen"); it != doc.MemberEnd()) {
        if (!it->value.IsBool()) return std::nullopt;
        g.fullscreen = it->value.GetBool();
    }
    return g;
}

std::optional<WindowGeometry> WindowGeometry::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is the normal first start, so it is not logged; an error while looking also
    // ends here, because the `ec` overload returns false instead of throwing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::optional<std::string> text = FileIo::ReadText(file);
    std::optional<WindowGeometry> g = text ? FromJson(*text) : std::nullopt;
    if (!g) Log::Info("The window's place in " + file.string() + " cannot be read; the window opens in the middle");
    return g;
}

bool WindowGeometry::Save(const std::filesystem::path& file) const {
    std::string error;
    if (FileIo::WriteAtomically(file, ToJson(), &error)) return true;
    Log::Error("Cannot keep the window's place: " + error);
    return false;
}

std::optional<WindowGeometry::Rect> WindowGeometry::Fit(const Rect& saved, const std::vector<Rect>& displays) {
    if (displays.empty()) return std::nullopt;
    // The strip leaves out kGrip pixels at both ends, so a window with only a corner on a display
    // counts as lost. Saved at x 1900 and 800 wide, the strip starts at 1948, beyond a 1920 wide
    // display at 0.
    const Rect titleBar{saved.x + kGrip, saved.y, std::max(1, saved.width - 2 * kGrip), kGrip};
    const Rect* home = nullptr;
    for (const Rect& d : displays)
        if (Overlaps(titleBar, d)) {
            home = &d;
            break;
        }
    Rect out = saved;
    const Rect& display = home ? *home : displays.front();
    // The min and max keep the lower bound at or below the upper one, as std::clamp requires, even
    // on a display smaller than the minimum: there a window of minimum size keeps its size and
    // overhangs.
    out.width = std::clamp(saved.width, std::min(kMinWidth, display.width), std::max(kMinWidth, display.width));
    out.height = std::clamp(saved.height, std::min(kMinHeight, display.height), std::max(kMinHeight, display.height));
    if (!home) {
        // Centred with the clamped size: 800 wide on a 1920 wide display at 0 gives x = 560.
        out.x = display.x + (display.width - out.width) / 2;
        out.y = display.y + (display.height - out.height) / 2;
    } else if (out.width != saved.width || out.height != saved.height) {
        // Shrunk to its display: pulled in so that it does not hang over the edge.
        out.x = std::clamp(out.x, display.x, std::max(display.x, display.x + display.width - out.width));
        out.y = std::clamp(out.y, display.y, std::max(display.y, display.y + display.height - out.height));
    }
    return out;
}

} // namespace engine::sdl
