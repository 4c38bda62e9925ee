// A full 100-picture pack downloaded over loopback HTTPS from the real server binary, on the category
// selection as a player sees it. The step by step run times each step of the game's path per picture:
// the exchange (GET bytes), the decode and the JPEG encode (worker threads), the file write, and the save
// of the game state that follows each picture (on the main thread). The game's own download routine then
// runs the same pack. Both report the longest main-thread frame during the download: every frame's
// update, the HTTP client's poll, the work handed back and the saves. Frames run unpaced, so that a step
// waits for no frame clock; in a window each hop back to the main thread waits for the next frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <time.h>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/ImageWork.h"
#include "engine/platform/Json.h"
#include "game/categories/PackDownload.h"
#include "game/data/Category.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/shell/GameScenes.h"
#include "tests/support/PastTutorial.h"
#include "tests/support/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using lumivex::test::ServerProcess;

constexpr const char* kFolder = "Nature";
constexpr int kPackId = 19;
constexpr int kPictures = 100;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string Tls(const char* name) { return std::string(LUMIVEX_TEST_TLS_DIR) + "/" + name; }

// One server for the whole program; its base address, or empty when it did not start.
const std::string& ServerBase() {
    static ServerProcess server({"--packs", LUMIVEX_PACK_DIR, "--listen", "127.0.0.1:0", "--cert", Tls("server.pem"),
                                 "--key", Tls("server.key"), "--read-timeout", "1"});
    static const std::string base = server.WaitForAddress();
    return base;
}

// The hub of a game past the tutorial, with frames timed from one start to the next, so that whatever the
// main thread does between two frames (a save, starting the next request) counts as part of a frame.
class TimedHub {
public:
    // Paced: frames at 60 a second, as in a window; the time a frame sleeps is not counted as its own.
    explicit TimedHub(benchmark::State& state, bool paced = false) : paced_(paced) {
        engine::Log::SetEcho(false);
        engine::HeadlessRunner::Options options;
        options.registerScenes = [] { RegisterGameScenes(); };
        runner_ = std::make_unique<engine::HeadlessRunner>(options);
        test_support::SetUpPastTutorial("Животные");
        runner_->engine().LoadScene(ConstantsManager::START_SCENE);
        runner_->Seconds(1.0);
        if (runner_->engine().activeScene().name != ConstantsManager::START_SCENE || !DataManager::I()) {
            state.SkipWithError("the category selection did not load");
            runner_.reset();
            return;
        }
        engine::HttpClient::SetCaFile(Tls("ca.pem"));
        for (const auto& category : DataManager::I()->GameData->AllCategories)
            if (category && category->NamePictureForLevels == engine::Utf8To16(kFolder)) category_ = category;
        if (!category_) state.SkipWithError("the game has no category with the pack folder");
    }
    ~TimedHub() { engine::HttpClient::SetCaFile({}); }
    TimedHub(const TimedHub&) = delete;
    TimedHub& operator=(const TimedHub&) = delete;

    bool ok() const { return runner_ && category_; }
    engine::HeadlessRunner& runner() { return *runner_; }
    Category& category() { return *category_; }
    const std::shared_ptr<Category>& categoryRef() { return category_; }

    void Frame() {
        const Clock::time_point now = Clock::now();
        const double cpu = ThreadCpuMs();
        if (lastStart_ != Clock::time_point{}) {
            longest_ = std::max(longest_, Ms(now - lastStart_ - slept_));
            longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
        }
        lastStart_ = now;
        lastCpu_ = cpu;
        ++frames_;
        runner_->Frames(1);
        slept_ = {};
        if (paced_) {
            const Clock::time_point due = lastStart_ + std::chrono::microseconds(16667);
            const Clock::time_point before = Clock::now();
            if (before < due) std::this_thread::sleep_until(due);
            slept_ = Clock::now() - before;
        }
    }
    // Frames until done() holds; false after a bound that only a broken run reaches.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Frame();
        }
        return true;
    }
    // The timed span ends with the download; the frame clock starts again with the next one.
    void EndSpan() { lastStart_ = {}; }
    double longestFrameMs() const { return longest_; }
    // The same frames by the main thread's processor time: the wall-clock figure less waiting (a flush to
    // disk) and less the time other programs of the machine had the processor.
    double longestFrameCpuMs() const { return longestCpu_; }
    long frames() const { return frames_; }

    // A fresh start for the pack: nothing on the device, nothing counted.
    void ForgetPack() {
        category_->ImgCounter = 0;
        category_->CategoryState = ConstantsManager::StateOfCategories::DEFAULT;
        category_->CategorPurchased = true;
        std::error_code ec;
        std::filesystem::remove_all(engine::DataFolder::Path() / kFolder, ec);
        std::filesystem::create_directories(engine::DataFolder::Path() / kFolder, ec);
    }

private:
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::shared_ptr<Category> category_;
    bool paced_ = false;
    Clock::time_point lastStart_ = {};
    Clock::duration slept_ = {};
    double lastCpu_ = 0;
    double longest_ = 0;
    double longestCpu_ = 0;
    long frames_ = 0;
};

std::vector<std::string> PictureAddresses(TimedHub& hub, benchmark::State& state) {
    engine::HttpForm form;
    form.AddField("id", std::to_string(kPackId));
    form.AddField("language", "English");
    engine::HttpRequest list = engine::HttpRequest::Post(ServerBase() + PackDownload::LIST_PATH, form,
                                                         {.maxBodyBytes = PackDownload::kListBodyCap});
    list.Send();
    std::vector<std::string> urls;
    PackWithParametrs pack;
    if (!hub.FramesUntil([&] { return list.isDone(); }) || list.isNetworkError() || list.isHttpError() ||
        !PackWithParametrs::Parse(list.text(), pack, nullptr) || pack.images.size() != kPictures) {
        state.SkipWithError(("the pack list did not come: " + list.error()).c_str());
        return urls;
    }
    for (const ResponseInfo& entry : pack.images) urls.push_back(entry.url);
    return urls;
}

void BM_PackDownloadStepByStep(benchmark::State& state) {
    if (ServerBase().empty()) return state.SkipWithError("the pack server did not start");
    TimedHub hub(state);
    if (!hub.ok()) return;
    const std::vector<std::string> urls = PictureAddresses(hub, state);
    if (urls.empty()) return;

    double exchange = 0, decode = 0, encode = 0, write = 0, save = 0, longestSave = 0;
    long pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hub.ForgetPack();
        hub.EndSpan();
        state.ResumeTiming();
        for (int i = 0; i < kPictures; ++i) {
            Clock::time_point start = Clock::now();
            engine::HttpRequest request = engine::HttpRequest::Get(urls[static_cast<size_t>(i)], {.maxBodyBytes = PackDownload::kPictureBodyCap});
            request.Send();
            if (!hub.FramesUntil([&] { return request.isDone(); }) || request.isNetworkError() || request.isHttpError())
                return state.SkipWithError(("a picture did not come: " + request.error()).c_str());
            Clock::time_point end = Clock::now();
            exchange += Ms(end - start);

            bool done = false;
            std::string error;
            std::shared_ptr<engine::Bitmap> bitmap;
            start = end;
            engine::ImageWork::DecodeAsync(request.body(), engine::ImageWork::kMaxSide,
                                           [&](std::shared_ptr<engine::Bitmap> b, std::string e) {
                                               bitmap = std::move(b);
                                               error = std::move(e);
                                               done = true;
                                           });
            if (!hub.FramesUntil([&] { return done; }) || !bitmap) return state.SkipWithError(("decode: " + error).c_str());
            end = Clock::now();
            decode += Ms(end - start);

            done = false;
            std::vector<uint8_t> jpeg;
            start = end;
            engine::ImageWork::EncodeJpegAsync(bitmap, PackDownload::kJpegQuality, [&](std::vector<uint8_t> bytes, std::string e) {
                jpeg = std::move(bytes);
                error = std::move(e);
                done = true;
            });
            if (!hub.FramesUntil([&] { return done; }) || jpeg.empty()) return state.SkipWithError(("encode: " + error).c_str());
            end = Clock::now();
            encode += Ms(end - start);

            done = false;
            start = end;
            engine::ImageWork::WriteFileAsync(engine::DataFolder::Path() / kFolder / (std::string(kFolder) + "_" + std::to_string(i) + ".jpg"),
                                              std::move(jpeg), [&](std::string e) {
                                                  error = std::move(e);
                                                  done = true;
                                              });
            if (!hub.FramesUntil([&] { return done; }) || !error.empty()) return state.SkipWithError(("write: " + error).c_str());
            end = Clock::now();
            write += Ms(end - start);

            // As the game does after each picture: count it and save at once.
            start = end;
            hub.category().ImgCounter = i + 1;
            DataManager::I()->SaveGameState();
            end = Clock::now();
            save += Ms(end - start);
            longestSave = std::max(longestSave, Ms(end - start));
            ++pictures;
        }
    }
    const double n = static_cast<double>(std::max(pictures, 1L));
    state.counters["exchange_ms"] = exchange / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["encode_ms"] = encode / n;
    state.counters["write_ms"] = write / n;
    state.counters["save_ms"] = save / n;
    state.counters["picture_ms"] = (exchange + decode + encode + write + save) / n;
    state.counters["longest_save_ms"] = longestSave;
    state.counters["longest_frame_ms"] = hub.longestFrameMs();
    state.counters["longest_frame_cpu_ms"] = hub.longestFrameCpuMs();
}
BENCHMARK(BM_PackDownloadStepByStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the download's routines, as the offer dialog does.
class RoutineHost : public engine::Component {
public:
    void Run(engine::Routine routine) { StartCoroutine(std::move(routine)); }
};

// Unpaced, the routine's own cost; paced (argument 1), what a player waits for a pack in a window, where each
// step resumes on the next frame.
void BM_PackDownloadGameRoutine(benchmark::State& state) {
    if (ServerBase().empty()) return state.SkipWithError("the pack server did not start");
    TimedHub hub(state, state.range(0) == 1);
    if (!hub.ok()) return;
    RoutineHost* host = engine::GameObject::Create("BenchDownload")->AddComponent<RoutineHost>();
    PackDownload download;
    download.URLGetImgList = ServerBase() + PackDownload::LIST_PATH;
    download.site.isConnected = [] { return true; };
    double longestSave = 0;
    download.site.save = [&] {
        const Clock::time_point start = Clock::now();
        DataManager::I()->SaveGameState();
        longestSave = std::max(longestSave, Ms(Clock::now() - start));
    };
    bool failed = false;
    download.site.showFailure = [&] { failed = true; };

    long frames = 0;
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hub.ForgetPack();
        hub.EndSpan();
        state.ResumeTiming();
        const long before = hub.frames();
        const Clock::time_point start = Clock::now();
        host->Run(download.GetImageList(engine::Utf8To16(kFolder), u"English", hub.categoryRef()));
        if (!hub.FramesUntil([&] { return failed || !download.IsRunning(&hub.category()); }) || failed ||
            hub.category().CategoryState != ConstantsManager::StateOfCategories::OPENED)
            return state.SkipWithError("the download did not open the category");
        spent += Ms(Clock::now() - start);
        frames += hub.frames() - before;
    }
    const double pictures = static_cast<double>(state.iterations()) * kPictures;
    state.counters["picture_ms"] = spent / pictures;
    if (state.range(0) == 1) state.counters["frames_per_picture"] = static_cast<double>(frames) / pictures;
    state.counters["longest_frame_ms"] = hub.longestFrameMs();
    state.counters["longest_frame_cpu_ms"] = hub.longestFrameCpuMs();
    state.counters["longest_save_ms"] = longestSave;
}
BENCHMARK(BM_PackDownloadGameRoutine)->Arg(0)->Arg(1)->ArgName("paced")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
