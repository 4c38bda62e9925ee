/*
 * Runs the game in an SDL window. Open creates the window, connects links, sound and input, and
 * builds the frame loop last; Frames, Seconds, Run and RunUntil then all step the game through
 * Frame. Once the loop reports its end, ended_ stays set and no further frame runs. The destructor
 * takes the loop and the window down and stores the window's place for the next Open.
 */
#include "app/WindowHost.h"

#include "app/KeyboardPlay.h"
#include "app/LevelKeys.h"
#include "app/QuitHooks.h"
#include "engine/audio/AudioBackend.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SdlGameLoop.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Engine.h"
#include "engine/core/Utf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"

namespace {
// The application's icon, drawn by the content tools from the logo.
constexpr const char* kIcon = "Images/Logo/AppIcon";
} // namespace

WindowHost::WindowHost(engine::HeadlessRunner& runner) : runner_(runner) {}

WindowHost::~WindowHost() {
    // The loop was built on the window, so it goes first, and the geometry is read while the
    // window still exists.
    loop_.reset();
    if (window_) window_->Geometry().Save(geometryFile_);
    window_.reset();
}

std::unique_ptr<WindowHost> WindowHost::Open(engine::HeadlessRunner& runner, const Options& options,
                                             std::string* error) {
    engine::sdl::SdlWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    const std::filesystem::path geometryFile = runner.dataDir() / engine::sdl::WindowGeometry::kFileName;
    wo.remembered = engine::sdl::WindowGeometry::Load(geometryFile);
    // A missing icon image does not stop the window from opening; the icon option just keeps its
    // default.
    if (const auto icon = engine::Resources::LoadImage(kIcon)) wo.icon = *icon;
    auto window = engine::sdl::SdlWindow::Open(wo, error);
    if (!window) return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<WindowHost> host(new WindowHost(runner));
    host->window_ = std::move(window);
    host->geometryFile_ = geometryFile;
    engine::sdl::SdlPlatform::ApplyPreferredLocales();
    engine::Application::SetUrlOpener([](const std::string& url) { return engine::sdl::SdlPlatform::OpenUrl(url); });
    // When no mixer opens, nothing is installed and the start goes on.
    if (auto mixer = engine::sdl::SdlMixerBackend::Open()) engine::AudioBackend::Install(std::move(mixer));

    engine::sdl::SdlGameLoop::Handlers handlers;
    handlers.onText = [](const std::string& utf8) { LevelKeys::Type(engine::Utf8To16(utf8)); };
    handlers.onKey = [](const std::string& name) { KeyboardPlay::Key(name); };
    handlers.onBackground = [] { QuitHooks::SaveForBackground(); };
    // The loop takes the window by reference, so the window must be in the host by now. Handing
    // the host to the caller moves only pointers, and the window stays where it is.
    host->loop_ = std::make_unique<engine::sdl::SdlGameLoop>(runner.engine(), *host->window_, std::move(handlers));
    host->loop_->SyncCameras();
    return host;
}

void WindowHost::Frame() {
    if (ended_) return;
    if (!loop_->RunFrame()) ended_ = true;
}

void WindowHost::Frames(int count) {
    for (int i = 0; i < count && !ended_; ++i) Frame();
}

void WindowHost::Seconds(double seconds) {
    // This counts engine time in whole frames: from 10.0, half a second runs until the time
    // reaches 10.5 or passes it. Zero or a negative length runs no frame.
    const double until = runner_.engine().time() + seconds;
    while (!ended_ && runner_.engine().time() < until) Frame();
}

// The requested width and height are ignored; the picture is saved as the loop captures it.
bool WindowHost::Screenshot(const std::filesystem::path& file, int, int, std::string* error) {
    if (ended_) {
        if (error) *error = "the window is closed";
        return false;
    }
    const engine::Bitmap pixels = loop_->Capture();
    if (!pixels.IsValid()) {
        if (error) *error = "the window's pixels cannot be read";
        return false;
    }
    return engine::sdl::WritePng(pixels, file, error);
}

void WindowHost::Run() {
    while (!ended_) Frame();
}

void WindowHost::RunUntil(const std::function<bool()>& stop) {
    while (!ended_ && !stop()) Frame();
}
