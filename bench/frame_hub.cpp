// One frame of the category selection as a returning player sees it: the update alone, and
// update plus drawing with SDL's software renderer at a small phone size and at the reference
// size, at rest and while the opened list glides after a fling. The baseline is the level
// scene's frame at the same sizes, measured the same way. Keyboard play: the walk one Tab makes
// to find the focus targets, and a frame with the focus ring following a tile beside the update
// alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollView.h"
#include "game/data/ConstantsManager.h"
#include "game/shell/GameScenes.h"
#include "tests/support/PastTutorial.h"

namespace {

constexpr const char* kOpenedList = "Canvas/GOCategoryScreen/OpenedCategories/OpenCategoryList";

std::unique_ptr<engine::HeadlessRunner> Scene(benchmark::State& state, const char* name) {
    engine::Log::SetEcho(false);
    engine::HeadlessRunner::Options options;
    options.registerScenes = [] { RegisterGameScenes(); };
    auto runner = std::make_unique<engine::HeadlessRunner>(options);
    test_support::SetUpPastTutorial("Животные");
    runner->engine().LoadScene(name);
    runner->Seconds(1.0);
    if (runner->engine().activeScene().name != name) {
        state.SkipWithError("the scene did not load");
        return nullptr;
    }
    return runner;
}

void BM_HubUpdate(benchmark::State& state) {
    auto runner = Scene(state, ConstantsManager::START_SCENE);
    if (!runner) return;
    for (auto _ : state) runner->Frames(1);
}
BENCHMARK(BM_HubUpdate)->Unit(benchmark::kMicrosecond);

void BM_HubFocusTargets(benchmark::State& state) {
    auto runner = Scene(state, ConstantsManager::START_SCENE);
    if (!runner) return;
    size_t found = 0;
    for (auto _ : state) found = engine::KeyboardFocus::Targets().size();
    state.counters["targets"] = static_cast<double>(found);
}
BENCHMARK(BM_HubFocusTargets)->Unit(benchmark::kMicrosecond);

void BM_HubUpdateWithTheFocusRing(benchmark::State& state) {
    auto runner = Scene(state, ConstantsManager::START_SCENE);
    if (!runner) return;
    for (int i = 0; i < 3; ++i) engine::KeyboardFocus::MoveFocus(engine::KeyboardFocus::Move::Next);
    if (!engine::KeyboardFocus::Focused()) state.SkipWithError("nothing took the focus");
    for (auto _ : state) runner->Frames(1);
}
BENCHMARK(BM_HubUpdateWithTheFocusRing)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, const char* scene, bool gliding) {
    auto runner = Scene(state, scene);
    if (!runner) return;
    engine::ScrollView* list = nullptr;
    if (gliding)
        if (engine::GameObject* o = runner->Find(kOpenedList)) list = o->GetComponent<engine::ScrollView>();
    engine::sdl::SoftwareFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    frame.Draw(runner->engine());
    for (auto _ : state) {
        if (list && list->velocity().x == 0.f) list->SetVelocity({-1500.f, 0.f});
        runner->Frames(1);
        frame.Draw(runner->engine());
    }
}

void BM_HubFrame(benchmark::State& state) { Frames(state, ConstantsManager::START_SCENE, false); }
BENCHMARK(BM_HubFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_HubFrameWhileTheListGlides(benchmark::State& state) { Frames(state, ConstantsManager::START_SCENE, true); }
BENCHMARK(BM_HubFrameWhileTheListGlides)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_LevelFrameBaseline(benchmark::State& state) { Frames(state, "TestPlay", false); }
BENCHMARK(BM_LevelFrameBaseline)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
