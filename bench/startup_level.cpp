// Start-up to the first drawn frame: a new data folder and settings, the scene list, the game's
// first scene (the category selection) or, set up past the tutorial, the level scene, one frame
// and its drawing at the reference size. The baseline is an engine with no scene drawn once.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "game/shell/GameScenes.h"
#include "tests/support/PastTutorial.h"

namespace {

void DrawFirstFrame(engine::HeadlessRunner& runner) {
    runner.Frames(1);
    engine::sdl::SoftwareFrame frame(1080, 1920);
    frame.Draw(runner.engine());
    benchmark::DoNotOptimize(frame.Pixels().rgba.data());
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::HeadlessRunner::Options options;
        options.registerScenes = [] { RegisterGameScenes(); };
        engine::HeadlessRunner runner(options);
        StartGame(runner.engine());
        DrawFirstFrame(runner);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstLevelFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::HeadlessRunner::Options options;
        options.registerScenes = [] { RegisterGameScenes(); };
        engine::HeadlessRunner runner(options);
        test_support::SetUpPastTutorial("Животные");
        runner.engine().LoadScene("TestPlay");
        DrawFirstFrame(runner);
    }
}
BENCHMARK(BM_StartupToFirstLevelFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyEngineFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::HeadlessRunner::Options options;
        engine::HeadlessRunner runner(options);
        runner.Frames(1);
        engine::sdl::SoftwareFrame frame(1080, 1920);
        frame.Draw(runner.engine());
        benchmark::DoNotOptimize(frame.Pixels().rgba.data());
    }
}
BENCHMARK(BM_EmptyEngineFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
