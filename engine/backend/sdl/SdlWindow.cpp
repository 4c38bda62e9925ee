#include "engine/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Camera.h"

namespace engine::sdl {
namespace {
// A portrait window that fills most of the display's height.
void DefaultSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    int height = 960;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::clamp(usable.h * 85 / 100, 480, 1920);
    h = height;
    w = static_cast<int>(std::lround(height * Camera::kReferenceWidth / Camera::kReferenceHeight));
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot open a window (") + SDL_GetError() +
                    "). Is there a display? To run without one, use --headless");

    std::unique_ptr<SdlWindow> w(new SdlWindow());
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
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    w->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!w->window_)
        return fail(std::string("cannot open a window (") + SDL_GetError() +
                    "). Is there a display? To run without one, use --headless");
    SDL_SetWindowMinimumSize(w->window_.get(), 180, 320);

    if (!options.forceSoftware) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, flags));
        if (!w->renderer_) Log::Info(std::string("No hardware renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->renderer_) return fail(std::string("cannot start a renderer: ") + SDL_GetError());

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_.get(), &info);
    w->rendererName_ = info.name ? info.name : "";
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->scene_ = std::make_unique<SceneRenderer>(w->renderer_.get());
    Log::Info("Window open (" + driver + ") with the " + w->rendererName_ + " renderer");
    return w;
}

SdlWindow::~SdlWindow() {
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
    if (ww <= 0 || wh <= 0) return point;
    return {point.x * out.x / static_cast<float>(ww), point.y * out.y / static_cast<float>(wh)};
}

bool SdlWindow::minimised() const {
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::Draw(const Engine& engine) { scene_->Draw(engine); }

void SdlWindow::Present() { SDL_RenderPresent(renderer_.get()); }

Bitmap SdlWindow::ReadPixels() const {
    Bitmap out;
    const Vec2 size = OutputSize();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    if (out.width <= 0 || out.height <= 0) return {};
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
        Log::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
        return {};
    }
    return out;
}

} // namespace engine::sdl
