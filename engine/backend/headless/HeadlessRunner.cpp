/*
 * Steps the engine by a fixed frame time and feeds it taps and drags through the pointer and tap
 * routing. StartProcess and EndProcess bracket one engine's life; the constructor, the destructor
 * and Restart are built from them. Whatever advances time ends in Frames, which stops as soon as
 * the engine has quit.
 */
#include "engine/backend/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TapRouter.h"

namespace engine {
namespace {
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumivex-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the buffer, so `pattern` is the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "lumivex-fallback";
    return pattern;
}
} // namespace

HeadlessRunner::HeadlessRunner(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempFolder();
        // Only a folder made here is deleted by the destructor; one given in the options stays.
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    Log::SetEcho(options_.echoLog);
    StartProcess();
}

HeadlessRunner::~HeadlessRunner() {
    EndProcess();
    if (ownsDataDir_) {
        // With an error_code, remove_all reports failure without throwing an exception out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void HeadlessRunner::StartProcess() {
    ClassState::ResetAll();
    // The override comes before Ensure and Open, and PlayerPrefs gets its store before there is an
    // engine that could use it.
    DataFolder::SetOverride(dataDir_);
    DataFolder::Ensure();
    settings_ = SettingsStore::Open(dataDir_);
    PlayerPrefs::Use(settings_);
    engine_ = std::make_unique<Engine>();
    // A scene change is a moment the player already waits through: what is pending is committed there.
    engine_->SetBeforeSceneLoad([] { PlayerPrefs::Flush(); });
    if (options_.registerScenes) options_.registerScenes();
}

void HeadlessRunner::EndProcess() {
    // The engine goes first, while PlayerPrefs still has a store for anything its teardown
    // touches.
    engine_.reset();
    PlayerPrefs::Use(nullptr);
    settings_.reset();
    DataFolder::SetOverride({});
}

void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count && !engine_->hasQuit(); ++i) {
        if (options_.settleWritesEachFrame) PlayerPrefs::Flush();
        engine_->Tick(options_.frameTime);
        if (options_.settleWritesEachFrame) PlayerPrefs::Flush();
    }
}

int HeadlessRunner::FramesFor(double seconds) const {
    // Out of range or not a number: as many frames as make sense, never an overflowing cast.
    constexpr double kMostFrames = 1e8;
    // The small subtraction absorbs division error: at 1/60, 0.05 s stays 3 frames, while 0.051 s
    // (3.06) becomes 4.
    const double frames = std::ceil(seconds / options_.frameTime - 1e-9);
    // Negated so that NaN, which fails each comparison, also gives 0.
    if (!(frames >= 1.0)) return 0;
    return static_cast<int>(std::min(frames, kMostFrames));
}

void HeadlessRunner::Seconds(double seconds) { Frames(FramesFor(seconds)); }

void HeadlessRunner::LoadScene(const std::string& name) {
    engine_->LoadScene(name);
    Frames(1);
}

GameObject* HeadlessRunner::Find(std::string_view path) const { return GameObject::Find(path); }

bool HeadlessRunner::Tap(std::string_view path) {
    GameObject* target = Find(path);
    if (!target) {
        Log::Error("tap: no active object at " + std::string(path));
        return false;
    }
    return TapRouter::TapObject(target).delivered;
}

bool HeadlessRunner::TapAt(Vec2 canvasPoint) { return TapRouter::TapAt(canvasPoint).delivered; }

TapRouter::Result HeadlessRunner::Drag(Vec2 from, Vec2 to, double seconds) {
    const int frames = std::max(1, FramesFor(seconds));
    PointerInput::Press(kDragPointer, from);
    for (int i = 1; i <= frames && !engine_->hasQuit(); ++i) {
        // Runs from 1/frames to exactly 1, so the last move lands on `to`: with 4 frames 0.25,
        // 0.5, 0.75, 1.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerInput::Move(kDragPointer, {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)});
        Frames(1);
    }
    // Sent even when the engine quit midway, so the finger is lifted after each press.
    return PointerInput::Release(kDragPointer, to);
}

void HeadlessRunner::Quit() {
    engine_->Quit();
    PlayerPrefs::Flush();
}

void HeadlessRunner::Restart() {
    EndProcess();
    StartProcess();
}

} // namespace engine
