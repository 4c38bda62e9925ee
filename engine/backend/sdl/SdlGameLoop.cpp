/*
 * Runs the game one frame at a time: RunFrame drains SDL's event queue through Handle, ticks the
 * engine, then has the window draw and present. Handle turns mouse, finger and wheel events into
 * pointer input in canvas units, and passes text and keys to the handlers. Mouse positions go from
 * window points to output pixels to canvas units, while finger positions skip the first step.
 * Closing the window and a termination signal both end in closeRequested_, which is not reset, so
 * RunFrame keeps returning false from then on.
 */
#include "engine/backend/sdl/SdlGameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TapRouter.h"

namespace engine::sdl {
namespace {
// The signal handler does nothing but set this flag, because logging or saving is not allowed
// inside one; RunFrame picks it up on the next frame.
std::atomic<bool> g_terminate{false};
extern "C" void OnTerminate(int) { g_terminate = true; }

using Handler = void (*)(int);
// What handled the signals before the loop existed, put back by ReleaseTerminate.
Handler g_previousTerm = SIG_DFL;
Handler g_previousInt = SIG_DFL;

// SIGTERM and SIGINT (unless the shell ignores it for a background job) end the game as closing
// the window does, so the state is saved. SDL's own handlers do not reach us everywhere.
void CatchTerminate() {
    // A signal left over from an earlier loop must not end this one.
    g_terminate = false;
    g_previousTerm = std::signal(SIGTERM, OnTerminate);
    g_previousInt = std::signal(SIGINT, OnTerminate);
    // std::signal reports the old handler only by replacing it, so an ignored SIGINT is noticed
    // after the fact and set back to ignored.
    if (g_previousInt == SIG_IGN) std::signal(SIGINT, SIG_IGN);
}

void ReleaseTerminate() {
    // SIG_ERR means the earlier call failed and is no handler that could be restored, so the
    // default takes its place.
    std::signal(SIGTERM, g_previousTerm == SIG_ERR ? SIG_DFL : g_previousTerm);
    std::signal(SIGINT, g_previousInt == SIG_ERR ? SIG_DFL : g_previousInt);
}

// The difference is unsigned, so callers must subtract the earlier counter from the later one.
double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }
} // namespace

SdlGameLoop::SdlGameLoop(Engine& engine, SdlWindow& window, Handlers handlers)
    : engine_(engine), window_(window), handlers_(std::move(handlers)) {
    SDL_StartTextInput();
    CatchTerminate();
    // Taken last, so the first frame's time does not include the setup above.
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlGameLoop::~SdlGameLoop() {
    ReleaseTerminate();
    SDL_StopTextInput();
}

Vec2 SdlGameLoop::PixelToCanvas(Vec2 pixel) const { return Camera::ScreenToWorld(window_.OutputSize(), pixel); }

Vec2 SdlGameLoop::MouseToCanvas(int x, int y) const {
    return PixelToCanvas(window_.WindowToOutput({static_cast<float>(x), static_cast<float>(y)}));
}

void SdlGameLoop::SyncCameras() {
    const Vec2 size = window_.OutputSize();
    for (Camera* camera : engine_.FindObjectsOfType<Camera>(true)) camera->SetWindowSize(size);
}

// Callable outside RunFrame, so it brings the cameras up to the current output size itself.
void SdlGameLoop::TapAtPixel(Vec2 pixel) {
    SyncCameras();
    TapRouter::TapAt(PixelToCanvas(pixel));
}

void SdlGameLoop::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        // Several quit events may arrive; only the first is logged.
        if (!closeRequested_) Log::Info("The window was closed; quitting");
        closeRequested_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        PointerInput::CancelAll();
        if (handlers_.onBackground) handlers_.onBackground();
        break;
    case SDL_WINDOWEVENT:
        // The release of a held button or finger may never reach a window that lost focus, so open
        // presses are dropped here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            PointerInput::CancelAll();
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            window_.NoteMovedOrResized();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events; they are handled as fingers below.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
            const Vec2 point = MouseToCanvas(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                PointerInput::Press(PointerInput::kMouse, point);
            } else {
                PointerInput::Release(PointerInput::kMouse, point);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement without the left button held is ignored; there is no hovering.
        if (e.motion.which != SDL_TOUCH_MOUSEID && PointerInput::IsPressed(PointerInput::kMouse))
            PointerInput::Move(PointerInput::kMouse, MouseToCanvas(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports its amounts with the opposite sign: a preciseY of 1 becomes -1
        // here.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        int x = 0, y = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        // The event's own position is where the wheel turned; the fallback for older SDL asks for
        // the current mouse position instead.
        x = e.wheel.mouseX;
        y = e.wheel.mouseY;
#else
        SDL_GetMouseState(&x, &y);
#endif
        PointerInput::Wheel(MouseToCanvas(x, y), {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are shares of the window.
        const Vec2 out = window_.OutputSize();
        // A share of 0.5 on an output 1080 pixels wide is pixel 540, so WindowToOutput is not
        // needed.
        const Vec2 point = PixelToCanvas({e.tfinger.x * out.x, e.tfinger.y * out.y});
        // Clearing the top bit keeps the id from being negative.
        const auto id = static_cast<int64_t>(e.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
        if (e.type == SDL_FINGERDOWN) {
            PointerInput::Press(id, point);
        } else if (e.type == SDL_FINGERMOTION) {
            PointerInput::Move(id, point);
        } else {
            PointerInput::Release(id, point);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (handlers_.onText) handlers_.onText(e.text.text);
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        // The window's own key, before the game sees any.
        if (key == SDLK_F11) {
            if (!e.key.repeat) window_.ToggleFullscreen();
            break;
        }
        const bool moves = key == SDLK_TAB || key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
        // Other keys are dropped, since printable characters arrive as SDL_TEXTINPUT. Space can
        // reach both handlers, as a key and as text.
        const bool wanted = moves || key == SDLK_BACKSPACE || key == SDLK_ESCAPE || key == SDLK_AC_BACK ||
                            key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
        // A held move or Backspace repeats; a held Enter does not tap again and again.
        if (!wanted || (e.key.repeat && !moves && key != SDLK_BACKSPACE)) break;
        // The keypad's Enter goes out under SDL's own name for it, "Keypad Enter", not as
        // "Return".
        if (!handlers_.onKey) break;
        // The phone's back key counts as Escape.
        if (key == SDLK_AC_BACK) handlers_.onKey("Escape");
        else if (key == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) handlers_.onKey("Shift+Tab");
        else handlers_.onKey(SDL_GetKeyName(key));
        break;
    }
    default:
        break;
    }
}

bool SdlGameLoop::RunFrame() {
    if (engine_.hasQuit()) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    SyncCameras();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Reading and clearing in one step means a signal arriving in between is not lost.
    if (g_terminate.exchange(false)) {
        Log::Info("Asked to end; quitting");
        closeRequested_ = true;
    }
    if (closeRequested_) return false;

    // Measured from frame start to frame start, so drawing and the delay count too. A stall of 2
    // seconds is handed on as 0.1.
    const double dt = std::clamp(Seconds(frameStart - lastCounter_), 0.0, kMaxFrameTime);
    lastCounter_ = frameStart;
    engine_.Tick(dt);
    const uint64_t updated = SDL_GetPerformanceCounter();
    lastUpdateMs_ = Seconds(updated - frameStart) * 1000.0;
    // The tick itself may have quit the engine; nothing is drawn after that.
    if (engine_.hasQuit()) return false;

    const bool minimised = window_.minimised();
    if (!minimised) {
        window_.Draw(engine_);
        window_.Present();
    }
    const uint64_t drawn = SDL_GetPerformanceCounter();
    lastDrawMs_ = Seconds(drawn - updated) * 1000.0;
    // Hold the pace even where vsync is promised but not done (virtual displays, minimised windows).
    {
        const double spent = Seconds(drawn - frameStart);
        // With 5 ms spent, 11.67 ms remain and the delay is cut to 11. A Present that waited for
        // vsync is already part of the time spent, so it is not waited for twice.
        if (spent < kTargetFrameTime) SDL_Delay(static_cast<Uint32>((kTargetFrameTime - spent) * 1000.0));
    }
    return true;
}

Bitmap SdlGameLoop::Capture() {
    SyncCameras();
    window_.Draw(engine_);
    // The pixels must be read before Present, after which the back buffer's contents are
    // undefined.
    Bitmap pixels = window_.ReadPixels();
    window_.Present();
    return pixels;
}

} // namespace engine::sdl
