// One stored-settings write of a saved-game-sized text, committed in place or handed to the store's writer
// thread (writing behind), beside writing the same bytes to a plain file and flushing it, which is the least
// any durable save costs; and opening a store that holds two such texts.
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kSaveBytes = 400 * 1024;

class BenchFolder {
public:
    BenchFolder() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() / ("lumivex-bench-" + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Looks like a saved state: short keys, numbers and words, so it compresses and pages like one.
std::string SavedGameText() {
    std::string text = "{\"Categories\":[";
    for (int i = 0; text.size() < kSaveBytes - 64; ++i)
        text += "{\"Id\":" + std::to_string(i) + ",\"Word\":\"Katze\",\"Opened\":[1,5,9],\"Done\":false},";
    text.resize(kSaveBytes - 2);
    text += "]}";
    return text;
}

void BM_SettingsStoreWrite400K(benchmark::State& state) {
    engine::Log::SetEcho(false);
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.path());
    if (!store->IsPersistent()) {
        state.SkipWithError("settings store could not open its file");
        return;
    }
    store->SetWriteBehind(state.range(0) != 0);
    std::string text = SavedGameText();
    int n = 0;
    for (auto _ : state) {
        text[20] = static_cast<char>('0' + n++ % 10);  // every save differs a little, as in play
        store->SetString("GameData", text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Opening the store reads every value back and checks it against its checksum: the start of a run.
void BM_SettingsStoreOpen400K(benchmark::State& state) {
    engine::Log::SetEcho(false);
    BenchFolder folder;
    {
        auto store = engine::SettingsStore::Open(folder.path());
        store->SetString("GameData", SavedGameText());
        store->SetString("GameData.good", SavedGameText());
        store->SetString("localization", "Russian");
    }
    for (auto _ : state) {
        auto store = engine::SettingsStore::Open(folder.path());
        if (store->GetString("GameData").size() != kSaveBytes) state.SkipWithError("the saved text did not read back");
    }
}

void BM_FileWriteAndFsync400K(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = (folder.path() / "save.json").string();
    std::string text = SavedGameText();
    int n = 0;
    for (auto _ : state) {
        text[20] = static_cast<char>('0' + n++ % 10);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        size_t done = 0;
        while (fd >= 0 && done < text.size()) {
            const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
            if (written <= 0) break;
            done += static_cast<size_t>(written);
        }
        if (fd < 0 || done != text.size() || ::fsync(fd) != 0) state.SkipWithError("file write failed");
        if (fd >= 0) ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// What a crash-safe save to a plain file costs: temporary file, flush, rename, flush the folder.
void BM_FileWriteAtomically400K(benchmark::State& state) {
    BenchFolder folder;
    const std::filesystem::path path = folder.path() / "save.json";
    std::string text = SavedGameText();
    int n = 0;
    for (auto _ : state) {
        text[20] = static_cast<char>('0' + n++ % 10);
        if (!engine::FileIo::WriteAtomically(path, std::string_view(text))) state.SkipWithError("file write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_SettingsStoreWrite400K)->ArgName("behind")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsStoreOpen400K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileWriteAndFsync400K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileWriteAtomically400K)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
