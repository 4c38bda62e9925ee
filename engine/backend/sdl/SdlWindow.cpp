/*
 * Opens the game's window with a renderer, preferring hardware and falling back to software, and
 * passes drawing on to a SceneRenderer. Sizes come in two units, window points for its place and
 * output pixels for drawing, with WindowToOutput converting between them. windowed_ keeps the last
 * ordinary place of the window, so that leaving full screen can restore it. A frame is Draw, then
 * ReadPixels if wanted, then Present.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Camera.h"

namespace engine::sdl {
namespace {
// A portrait window that fills most of the display's height.
void DefaultSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    int height = 960;
    // A usable height of 1040 gives 884. Without usable bounds the height stays 960.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::clamp(usable.h * 85 / 100, 480, 1920);
    h = height;
    // Keeps the canvas's proportions: for 1080 x 1920, a height of 884 gives a width of 497.
    w = static_cast<int>(std::lround(height * Camera::kReferenceWidth / Camera::kReferenceHeight));
}
std::vector<WindowGeometry::Rect> UsableDisplays() {
    std::vector<WindowGeometry::Rect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{0, 0, 0, 0};
        // Displays that cannot be queried or have no usable area are left out, so the list may be
        // empty.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void SetIcon(SDL_Window* window, const Bitmap& icon) {
    // The surface borrows the bitmap's pixels instead of copying them. SDL makes its own copy for
    // the icon, so both may go away afterwards.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                          icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error(std::string("The window's icon cannot be set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface.get());
}
} // namespace

// Returns null on failure, with the reason in error if the caller passed one. Once the object
// exists, an early return lets its destructor undo whatever was set up so far.
std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot open a window (") + SDL_GetError() +
                    "). Is there a display? To run without one, use --headless");

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Set right after the video subsystem started, so that the destructor shuts it down on the
    // failures below as well.
    w->ownsVideo_ = true;
    // With no display SDL falls back to drivers that show nothing; only take them when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return fail("cannot open a window: there is no display. To run without one, use --headless");
    // Taps come from finger events; mouse events made from touches would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    int width = options.width, height = options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    const std::optional<WindowGeometry::Rect> place =
        options.remembered ? WindowGeometry::Fit(options.remembered->windowed, UsableDisplays()) : std::nullopt;
    if (place) {
        x = place->x;
        y = place->y;
        // A size asked for in the options wins over the remembered one, but the remembered
        // position is still used.
        if (width <= 0 || height <= 0) {
            width = place->width;
            height = place->height;
        }
    }
    // Both sides are replaced if either is missing: 800 x 0 gets the default size, not a width of
    // 800.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    // With high DPI allowed, the output can have more pixels than the window has points.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.remembered && options.remembered->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_.reset(SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags));
    if (!w->window_)
        return fail(std::string("cannot open a window (") + SDL_GetError() +
                    "). Is there a display? To run without one, use --headless");
    SDL_SetWindowMinimumSize(w->window_.get(), WindowGeometry::kMinWidth, WindowGeometry::kMinHeight);
    // The position may still be SDL's centring marker. A window that starts in full screen keeps
    // it here, and SDL accepts it again when ToggleFullscreen restores the place; otherwise the
    // next line stores the real values.
    w->windowed_ = {x, y, width, height};
    if (!w->fullscreen()) w->NoteMovedOrResized();
    if (options.icon.IsValid()) SetIcon(w->window_.get(), options.icon);

    if (!options.forceSoftware) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, flags));
        if (!w->renderer_) Log::Info(std::string("No hardware renderer (") + SDL_GetError() + "); drawing in software");
    }
    // Reached when software was asked for and when no hardware renderer could be made.
    if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->renderer_) return fail(std::string("cannot start a renderer: ") + SDL_GetError());

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_.get(), &info);
    w->rendererName_ = info.name ? info.name : "";
    // Whether vsync is on is taken from the renderer made, not from the option, as the request may
    // not have been granted.
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->scene_ = std::make_unique<SceneRenderer>(w->renderer_.get());
    Log::Info("Window open (" + driver + ") with the " + w->rendererName_ + " renderer");
    return w;
}

SdlWindow::~SdlWindow() {
    // The scene goes first because it draws with the renderer and its textures belong to it; then
    // the renderer before its window, and SDL's video last.
    scene_.reset();
    renderer_.reset();
    window_.reset();
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::WindowToOutput(Vec2 point) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const Vec2 out = OutputSize();
    // A window without a size would mean dividing by zero, so the point is returned unchanged.
    // Otherwise, with 540 points shown on 1080 pixels, x = 100 becomes 200.
    if (ww <= 0 || wh <= 0) return point;
    return {point.x * out.x / static_cast<float>(ww), point.y * out.y / static_cast<float>(wh)};
}

bool SdlWindow::minimised() const {
    // A hidden window counts as minimised too, so the frame loop does not draw it.
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::ToggleFullscreen() {
    const bool leaving = fullscreen();
    // The place must be noted before the switch, because NoteMovedOrResized ignores a full-screen
    // window.
    if (!leaving) NoteMovedOrResized();
    if (SDL_SetWindowFullscreen(window_.get(), leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Error(std::string("Cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Not every video driver gives the window its old place back by itself.
    if (leaving && windowed_.width > 0 && windowed_.height > 0) {
        SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    }
    Log::Info(leaving ? "Full screen off" : "Full screen on");
}

void SdlWindow::NoteMovedOrResized() {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    // A maximised or full-screen window's place is the display's, not the player's.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    // Reached only by an ordinary window, so windowed_ keeps its earlier values through
    // maximising, minimising and full screen.
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
}

void SdlWindow::Draw(const Engine& engine) { scene_->Draw(engine); }

void SdlWindow::Present() { SDL_RenderPresent(renderer_.get()); }

// Returns the drawn frame as RGBA bytes, rows without padding, or an empty bitmap on failure. Call
// it after Draw and before Present, which leaves the back buffer undefined.
Bitmap SdlWindow::ReadPixels() const {
    Bitmap out;
    const Vec2 size = OutputSize();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    if (out.width <= 0 || out.height <= 0) return {};
    // Widened before multiplying, so a large output cannot overflow an int. A 1080 x 1920 output
    // takes 8,294,400 bytes.
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
        Log::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
        return {};
    }
    return out;
}

} // namespace engine::sdl
