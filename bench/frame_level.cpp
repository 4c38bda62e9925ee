// One frame of the level scene: the update alone, and update plus drawing with SDL's software
// renderer at a small phone size and at the reference size. The baseline is the least a frame
// costs: clearing the output and presenting it. And 100 picture taps in a row, one a frame, each a
// save: the longest frame and the 99th percentile, with the stored settings writing behind or in place.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DataManager.h"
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

// Taps on the picture, one a frame; each opens a hole (the holes are closed again when all are open) and
// saves. Frames are timed from the tap to the end of the frame; paced runs wait out the rest of a 60 Hz frame,
// as the game does, which gives the writer thread its time. One iteration is the hundred taps.
void BM_LevelPictureTaps(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    const bool paced = state.range(1) != 0;
    engine::Log::SetEcho(false);
    engine::HeadlessRunner::Options options;
    options.registerScenes = [] { RegisterGameScenes(); };
    options.settleWritesEachFrame = false;
    engine::HeadlessRunner runner(options);
    DataManager::SharedGameData()->CurrentPlayer->Coins = 1'000'000;
    test_support::SetUpPastTutorial("Животные");
    runner.engine().LoadScene("TestPlay");
    runner.Seconds(1.0);
    const auto category = DataManager::I() ? DataManager::I()->GetCategoryByName(u"Животные") : nullptr;
    const auto level = category ? category->GetCurrentLevel() : nullptr;
    if (runner.engine().activeScene().name != "TestPlay" || !level) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    runner.settings().SetWriteBehind(behind);
    // behind 2: no saves at all (debug mode), the frame's cost without one.
    if (state.range(0) == 2) DataManager::SharedGameData()->CurrentPlayer->Debug_Mode = true;
    constexpr const char* kPicture = "Canvas/Screen/Picture/PictureArea/HideImage";
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    std::vector<double> frames;
    int opened = 0;
    for (auto _ : state) {
        auto next = Clock::now();
        for (int tap = 0; tap < 100; ++tap) {
            const size_t holes = level->Points.size();
            const auto start = Clock::now();
            runner.Tap(kPicture);
            runner.Frames(1);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (level->Points.size() > holes) ++opened;
            else level->Points.clear();
            if (paced) std::this_thread::sleep_until(next += frame);
        }
        runner.settings().Flush();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["longest_ms"] = frames.back();
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["holes_opened"] = static_cast<double>(opened) / static_cast<double>(state.iterations());
    const auto progress = runner.settings().WriteProgress();
    state.counters["commits"] = static_cast<double>(progress.commits);
}
BENCHMARK(BM_LevelPictureTaps)
    ->ArgNames({"behind", "paced"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
