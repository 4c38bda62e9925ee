// One engine log line: in memory only (the baseline) and also written to the log file, flushed, which is
// what the game does for every line. A long session writes a few hundred lines, so what matters is that a
// line costs microseconds, not a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace {

const std::string kLine = "Downloaded picture 37 of 100 for Nature (41 KB, 12.5 ms)";

void BM_LogLineInMemory(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetFile({});
    for (auto _ : state) engine::Log::Info(kLine);
    engine::Log::Clear();
}
BENCHMARK(BM_LogLineInMemory);

void BM_LogLineWithFile(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lumivex-bench-" + std::to_string(::getpid()) + ".log");
    // The game's 1 MiB limit, so the runs include the rotations a long session would see.
    engine::Log::SetFile(file);
    for (auto _ : state) engine::Log::Info(kLine);
    engine::Log::SetFile({});
    engine::Log::Clear();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::path rotated = file;
    rotated += ".1";
    std::filesystem::remove(rotated, ec);
}
BENCHMARK(BM_LogLineWithFile);

} // namespace

BENCHMARK_MAIN();
