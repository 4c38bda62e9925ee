// One frame of the level scene: the update alone, and update plus drawing with SDL's software
// renderer at a small phone size and at the reference size. The baseline is the least a frame
// costs: clearing the output and presenting it.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <thread>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Log.h"
#include "game/shell/GameScenes.h"
#include "tests/support/PastTutorial.h"

namespace {

// The level scene a moment after it opened (its start-up routines have run).
std::unique_ptr<engine::HeadlessRunner> LevelScene(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessRunner::Options options;
    options.registerScenes = [] { RegisterGameScenes(); };
    auto runner = std::make_unique<engine::HeadlessRunner>(options);
    test_support::SetUpPastTutorial("Животные");
    runner->engine().LoadScene("TestPlay");
    runner->Seconds(1.0);
    if (runner->engine().activeScene().name != "TestPlay") {
        state.SkipWithError("the level scene did not load");
        return nullptr;
    }
    return runner;
}

void BM_LevelUpdate(benchmark::State& state) {
    auto runner = LevelScene(state);
    if (!runner) return;
    for (auto _ : state) runner->Frames(1);
}
BENCHMARK(BM_LevelUpdate)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    auto runner = LevelScene(state);
    if (!runner) return;
    engine::sdl::SoftwareFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    frame.Draw(runner->engine());
    for (auto _ : state) {
        runner->Frames(1);
        frame.Draw(runner->engine());
    }
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_LevelFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_ClearAndPresent(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                                          static_cast<int>(state.range(1)), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ClearAndPresent)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
