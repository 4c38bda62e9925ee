/*
 * Exercises image decoding, encoding and file writing that run on a shared worker pool and report
 * through callbacks. A job is submitted, the test ticks the engine, and the callback runs during
 * one of those frames on the ticking thread. This is why the tests can set plain locals from the
 * callbacks without a lock. The last tests cover a blocked worker and an engine that ends before
 * its answer is delivered.
 */
#include "engine/platform/ImageWork.h"

#include "PlatformTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/WorkerPool.h"
#include "support/FrameLoop.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {
namespace {

using lumivex::test::RunFramesUntil;

// The colour ramps wrap modulo 256 once x or y reaches 13, which is harmless for the 4097-wide
// cases. Alpha is 255 throughout, and neighbours differ strongly, so swapped or shifted pixels
// show up.
Bitmap Checker(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const uint8_t v : {uint8_t((x + y) % 2 ? 250 : 10), uint8_t(x * 20), uint8_t(y * 20), uint8_t(255)})
                bitmap.rgba.push_back(v);
    return bitmap;
}

// What a decode callback received, together with the thread and frame it ran in, so that tests can
// check when and where it was called.
struct Outcome {
    std::shared_ptr<Bitmap> bitmap;
    std::string error;
    std::thread::id thread;
    uint64_t frame = 0;
};

class ImageWorkTest : public ::testing::Test {
protected:
    // Other tests in the same run leave lines behind; the refusals must add no error line of their own.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }

    // Submits a decode and runs frames until its callback has fired. The result stays empty if the
    // callback never came, so callers assert it before looking inside.
    std::optional<Outcome> Decode(std::vector<uint8_t> bytes, int maxSide = ImageWork::kMaxSide) {
        std::optional<Outcome> outcome;
        ImageWork::DecodeAsync(std::move(bytes), maxSide, [&](std::shared_ptr<Bitmap> bitmap, std::string error) {
            outcome = Outcome{std::move(bitmap), std::move(error), std::this_thread::get_id(), engine.frameCount()};
        });
        EXPECT_FALSE(outcome) << "the callback ran inside DecodeAsync";
        RunFramesUntil(engine, [&] { return outcome.has_value(); });
        return outcome;
    }

    Engine engine;
};

TEST_F(ImageWorkTest, DecodesOffTheMainThreadAndAnswersOnItInALaterFrame) {
    const Bitmap original = Checker(8, 6);
    const uint64_t askedAt = engine.frameCount();
    const std::optional<Outcome> outcome = Decode(ImageCodec::EncodePng(original));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->error.empty()) << outcome->error;
    ASSERT_TRUE(outcome->bitmap);
    EXPECT_EQ(outcome->bitmap->rgba, original.rgba);
    // The recorded thread is the callback's, so this shows that the answer returns to the thread
    // that ticks the engine.
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    // Strictly later than the request, so a caller can finish its own setup before the answer
    // comes.
    EXPECT_GT(outcome->frame, askedAt);
}

TEST_F(ImageWorkTest, RefusesWhatIsNotAPictureOrIsTooLarge) {
    std::vector<uint8_t> cut = ImageCodec::EncodePng(Checker(8, 6));
    // Half the file keeps the header intact, so the size check passes and the failure has to come
    // from the decoding itself, with its own message.
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int maxSide;
        const char* error;
    };
    // One side over the cap is enough: 4097 x 1 fails at 4096, and 8 x 6 fails at 7 although 6
    // would fit. A caller may lower the cap but not raise it, so 100000 still refuses 4097.
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, ImageWork::kMaxSide, "not a PNG, JPEG"},
        {"wider than 4096", ImageCodec::EncodePng(Checker(4097, 1)), ImageWork::kMaxSide, "4097 x 1, larger than 4096"},
        {"a cap above 4096 is still 4096", ImageCodec::EncodePng(Checker(1, 4097)), 100000, "larger than 4096 x 4096"},
        {"larger than the caller's cap", ImageCodec::EncodePng(Checker(8, 6)), 7, "8 x 6, larger than 7 x 7"},
        {"cut short", cut, ImageWork::kMaxSide, "cannot be decoded"},
    };
    for (const Case& c : cases) {
        const std::optional<Outcome> outcome = Decode(c.bytes, c.maxSide);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->bitmap) << c.name;
        EXPECT_NE(outcome->error.find(c.error), std::string::npos) << c.name << ": " << outcome->error;
    }
    // Refusals travel in the callback's error text, leaving it to the caller whether they are
    // worth logging.
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(ImageWorkTest, EncodesJpegAndWritesTheFileOffTheMainThread) {
    test::TempDir dir;
    auto bitmap = std::make_shared<const Bitmap>(Checker(12, 10));
    std::optional<std::pair<std::vector<uint8_t>, std::string>> encoded;
    ImageWork::EncodeJpegAsync(bitmap, 90, [&](std::vector<uint8_t> bytes, std::string error) {
        encoded.emplace(std::move(bytes), std::move(error));
    });
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return encoded.has_value(); }));
    ASSERT_TRUE(encoded->second.empty()) << encoded->second;

    std::optional<std::string> written;
    ImageWork::WriteFileAsync(dir / "Nature_0.jpg", encoded->first, [&](std::string error) { written = error; });
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return written.has_value(); }));
    EXPECT_TRUE(written->empty()) << *written;
    const std::string file = test::ReadFile(dir / "Nature_0.jpg");
    // Reading the file back and decoding it shows that the complete bytes reached the disk, not
    // merely that no error was reported.
    const std::shared_ptr<Bitmap> back = ImageCodec::Decode(std::vector<uint8_t>(file.begin(), file.end()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 12);
    EXPECT_EQ(back->height, 10);

    std::optional<std::string> failedEncode, failedWrite;
    ImageWork::EncodeJpegAsync(nullptr, 90, [&](std::vector<uint8_t>, std::string error) { failedEncode = error; });
    // A regular file stands where the target's parent folder would have to be, so the write cannot
    // succeed.
    test::WriteFile(dir / "in-the-way", "a file, not a folder");
    ImageWork::WriteFileAsync(dir / "in-the-way" / "x.jpg", {1, 2, 3}, [&](std::string error) { failedWrite = error; });
    // Both failures must arrive as callbacks too, even for a null bitmap, or this wait would not
    // end with success.
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return failedEncode && failedWrite; }));
    EXPECT_FALSE(failedEncode->empty());
    EXPECT_FALSE(failedWrite->empty());
}

TEST_F(ImageWorkTest, FramesGoOnWhileTheWorkerIsBusy) {
    std::mutex mutex;
    std::condition_variable wake;
    bool release = false;
    // Occupies the worker until the flag is set, so the decode submitted next has to queue behind
    // it. This relies on the pool having no second free thread; with one, the decode could finish
    // early and the check that it has not would fail.
    WorkerPool::Shared().Submit([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return release; });
    });
    bool decoded = false;
    ImageWork::DecodeAsync(ImageCodec::EncodePng(Checker(4, 4)), ImageWork::kMaxSide,
                           [&](std::shared_ptr<Bitmap> bitmap, std::string) { decoded = bitmap != nullptr; });
    const uint64_t before = engine.frameCount();
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
    // All 30 ticks return although the decode is stuck, so a frame does not wait for unfinished
    // work.
    EXPECT_EQ(engine.frameCount(), before + 30);
    EXPECT_FALSE(decoded);
    {
        // The flag is set under the mutex that the job waits with, so the job cannot miss the
        // wakeup.
        std::lock_guard lock(mutex);
        release = true;
    }
    wake.notify_all();
    // Waiting for the decode also shows that the blocking job has moved on, which matters because
    // it refers to locals of this test.
    EXPECT_TRUE(RunFramesUntil(engine, [&] { return decoded; }));
}

TEST(ImageWorkEngineTest, AnAnswerForAnEngineThatHasEndedIsDropped) {
    Log::SetEcho(false);
    bool called = false;
    {
        Engine first;
        // The engine goes out of scope without a single tick, so the answer has no frame in which
        // it could be delivered.
        ImageWork::DecodeAsync(ImageCodec::EncodePng(Checker(2, 2)), ImageWork::kMaxSide,
                               [&](std::shared_ptr<Bitmap>, std::string) { called = true; });
    }
    while (WorkerPool::Shared().Pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Created once the pool reports nothing pending, so the old decode is no longer in progress
    // when the new engine starts.
    Engine second;
    // Gives the second engine a request of its own. If the first answer had been kept in a queue,
    // these frames would be where it wrongly surfaced and set the flag.
    ImageWork::DecodeAsync({1}, ImageWork::kMaxSide, [](std::shared_ptr<Bitmap>, std::string) {});
    for (int i = 0; i < 5; ++i) second.Tick(1.0 / 60.0);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace engine
