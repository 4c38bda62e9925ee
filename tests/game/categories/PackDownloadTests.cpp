// The pack download against a local server: pictures one after another into numbered files, each
// saved at once; a stopped run goes on from the first missing picture; failures leave the category
// locked with the no-connection pop-up; nothing is written outside the data folder.
#include "game/categories/PackDownload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageCodec.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Text.h"
#include "game/data/Category.h"
#include "game/data/ConstantsManager.h"
#include "game/data/Level.h"
#include "support/FrameLoop.h"
#include "support/LocalHttpServer.h"

namespace {

using lumivex::test::LocalHttpServer;
using lumivex::test::RunFramesUntil;

// Runs the download's routines, as the offer dialog does.
class Runner : public engine::Component {
public:
    // StartCoroutine belongs to a component, so the tests need one on a live object to drive the
    // download's routine frame by frame.
    void Run(engine::Routine routine) { StartCoroutine(std::move(routine)); }
};

// Encodes a real 8 by 8 picture with the engine's own codec, so that the download can decode what
// the server sends. Each byte is 200, alpha included.
std::vector<uint8_t> Png() {
    engine::Bitmap bitmap;
    bitmap.width = 8;
    bitmap.height = 8;
    bitmap.rgba.assign(8 * 8 * 4, 200);
    return engine::ImageCodec::EncodePng(bitmap);
}

class PackDownloadTest : public ::testing::Test {
protected:
    // Sets up a complete run: the server with its two routes, a category of twelve levels, and the
    // site callbacks that count what the download reports. The tests then change only the members
    // these routes and callbacks read.
    PackDownloadTest() : runner(engine::HeadlessRunner::Options{}) {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::HttpClient::SetCaFile({});
        // The handlers run on the server's threads while the test thread runs frames. That is why
        // the counters and the status are atomic and the request body is copied under the mutex.
        server.routes().Post(PackDownload::LIST_PATH, [this](const httplib::Request& req, httplib::Response& res) {
            ++listRequests;
            {
                std::lock_guard lock(mutex);
                listBody = req.body;
            }
            // An error status is sent without a list, so the download has nothing to parse.
            if (listStatus != 200) {
                res.status = listStatus;
                return;
            }
            // Builds one entry per picture, with a comma before each but the first. The addresses
            // point back at the picture route below, so entry 3 leads to /p/3.
            std::string json = "{\"images\":[";
            for (int i = 0; i < entries; ++i)
                json += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + ",\"text\":\"w\",\"url\":\"" +
                        server.Url("/p/" + std::to_string(i)) + "\"}";
            // A test that fills listOverride replaces the whole body; otherwise the generated list
            // is closed and sent.
            res.set_content(listOverride.empty() ? json + "]}" : listOverride, "application/json");
        });
        // Each number gets the same picture, so the tests tell pictures apart by file name and by
        // the count of requests, not by content.
        server.routes().Get(R"(/p/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureRequests;
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // A fatal assertion cannot be used in a constructor, so a failed start is recorded with
        // EXPECT.
        EXPECT_TRUE(server.Start());

        category = std::make_shared<Category>();
        category->NamePictureForLevels = u"Nature";
        category->CategoryState = ConstantsManager::StateOfCategories::FREE;
        for (int i = 0; i < kLevels; ++i) category->Levels.push_back(std::make_shared<Level>());

        auto* holder = engine::GameObject::Create("Dialog");
        host = holder->AddComponent<Runner>();
        download.URLGetImgList = server.Url(PackDownload::LIST_PATH);
        download.site.Scrollbar = engine::GameObject::Create("Bar", holder->transform())->AddComponent<engine::Bar>();
        download.site.LoadingText = engine::GameObject::Create("Text", holder->transform())->AddComponent<engine::Text>();
        overlay = engine::GameObject::Create("InterceptorForLoadPack", holder->transform());
        overlay->SetActive(false);
        download.site.InterceptorForLoadPack = overlay;
        // The callback looks up the member connected at each call instead of copying it, so a test
        // can swap the network state after the fixture is built, even between two runs.
        download.site.isConnected = [this] { return connected(); };
        download.site.showFailure = [this] { ++failures; };
        download.site.opened = [this](const std::shared_ptr<Category>&) { ++openings; };
        download.site.save = [this] {
            ++saves;
            // Keeps the label as it stood at the first save; once the string is filled, later
            // saves leave it alone.
            if (percentAtFirstSave.empty()) percentAtFirstSave = engine::Utf16To8(download.site.LoadingText->text());
        };
        runner.Frames(1);
    }
    // Members are destroyed in reverse order, so the picture bytes, counters and mutex would go
    // before the server does. Stopping it here ends the handlers while what they use still exists.
    ~PackDownloadTest() override { server.Stop(); }

    // Runs a download to its end.
    void Download(std::u16string folder = u"Nature") {
        // Cleared for each run, since a flag left over from an earlier Download would end the wait
        // at once.
        finished = false;
        // The lambda captures nothing and takes what it needs as parameters. Parameters are kept
        // in the coroutine's frame, while captures would live in the lambda object, which is gone
        // after this statement although the routine runs on over many frames. The two references
        // point at fixture members, which outlive the run.
        host->Run([](PackDownload& d, std::u16string name, std::shared_ptr<Category> c, bool& done) -> engine::Routine {
            co_await d.GetImageList(std::move(name), u"English", std::move(c));
            done = true;
        }(download, std::move(folder), category, finished));
        // A time-out here fails the test but returns only from Download; the caller's remaining
        // checks still run.
        ASSERT_TRUE(RunFramesUntil(runner.engine(), [this] { return finished; }));
    }
    // Where the download is expected to put picture n: a folder named after the category, and in
    // it the same name with the number, such as Nature/Nature_4.jpg. Numbers start at 0.
    static std::filesystem::path Picture(int n) {
        return engine::DataFolder::Path() / "Nature" / ("Nature_" + std::to_string(n) + ".jpg");
    }
    bool Opened() const { return category->CategoryState == ConstantsManager::StateOfCategories::OPENED; }

    static constexpr int kLevels = 12;
    engine::HeadlessRunner runner;
    LocalHttpServer server;
    std::vector<uint8_t> png = Png();
    std::shared_ptr<Category> category;
    Runner* host = nullptr;
    engine::GameObject* overlay = nullptr;
    PackDownload download;
    // Online unless a test says otherwise.
    std::function<bool()> connected = [] { return true; };
    std::atomic<int> listRequests{0};
    std::atomic<int> pictureRequests{0};
    std::atomic<int> listStatus{200};
    // The length of the generated list. It matches the number of levels by default; one test
    // lowers it.
    int entries = kLevels;
    std::string listOverride;
    std::mutex mutex;
    std::string listBody;
    int failures = 0, openings = 0, saves = 0;
    std::string percentAtFirstSave;
    bool finished = false;
};

TEST_F(PackDownloadTest, AFreshRunWritesEveryPictureSavesEachAndOpensTheCategory) {
    Download();
    EXPECT_EQ(listRequests, 1);
    {
        std::lock_guard lock(mutex);
        // The folder name is not sent as such: the request carries the pack's number, 19 for
        // Nature.
        EXPECT_EQ(listBody, "id=19&language=English");
    }
    EXPECT_EQ(pictureRequests, kLevels);
    for (int n = 0; n < kLevels; ++n) {
        SCOPED_TRACE(n);
        const auto bytes = engine::FileIo::ReadBytes(Picture(n));
        ASSERT_TRUE(bytes);
        ASSERT_GE(bytes->size(), 3u);
        // The server sent a PNG, yet the file must start with FF D8, the marker that opens a JPEG.
        // So the download converts the picture instead of storing the bytes it received.
        EXPECT_EQ((*bytes)[0], 0xFF);
        EXPECT_EQ((*bytes)[1], 0xD8);
    }
    EXPECT_EQ(category->ImgCounter, kLevels);
    EXPECT_TRUE(Opened());
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(failures, 0);
    // One save per picture, and one for the unlock.
    EXPECT_EQ(saves, kLevels + 1);
    // The label still reads 0% when the first picture is saved and reaches 100% by the end of the
    // run.
    EXPECT_EQ(percentAtFirstSave, "0%");
    EXPECT_EQ(engine::Utf16To8(download.site.LoadingText->text()), "100%");
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(PackDownloadTest, ARunGoesOnFromTheFirstMissingPicture) {
    struct Case {
        int counter;
        int gets;
    };
    // ImgCounter is the number of the next picture to fetch. With 5 the run asks for 12 - 5 = 7
    // pictures; with 12, or with 15, which is past the last level, it asks for none and still
    // opens the category.
    for (const Case c : {Case{5, kLevels - 5}, Case{kLevels, 0}, Case{kLevels + 3, 0}}) {
        SCOPED_TRACE(c.counter);
        category->ImgCounter = c.counter;
        // The pass before has opened the category, so it is locked again; otherwise Opened would
        // hold without this run doing anything.
        category->CategoryState = ConstantsManager::StateOfCategories::FREE;
        pictureRequests = 0;
        Download();
        EXPECT_EQ(pictureRequests, c.gets);
        EXPECT_TRUE(Opened());
        // The counter is taken at its word: picture 4 lies below each starting point, so it is not
        // fetched although its file does not exist. Picture 5 is the first one written.
        EXPECT_EQ(std::filesystem::exists(Picture(4)), false);
        if (c.gets) {
            EXPECT_TRUE(std::filesystem::exists(Picture(5)));
        }
    }
}

TEST_F(PackDownloadTest, ANetworkDropStopsThePicturesEachWithThePopUpAndKeepsTheCategoryLocked) {
    // The network goes away as soon as four pictures are counted, so pictures 0 to 3 arrive. The
    // other eight are each refused without a request, which gives 12 - 4 = 8 pop-ups.
    connected = [this] { return category->ImgCounter < 4; };
    Download();
    EXPECT_EQ(category->ImgCounter, 4);
    EXPECT_EQ(pictureRequests, 4);
    EXPECT_EQ(failures, kLevels - 4);
    EXPECT_FALSE(Opened());
    EXPECT_EQ(openings, 0);
    EXPECT_FALSE(overlay->activeSelf());

    // The next confirmation goes on from picture 4.
    connected = [] { return true; };
    failures = 0;
    Download();
    // The request counter was not reset between the runs: 4 from the first and 8 from the second
    // make 12, so no picture was asked for twice.
    EXPECT_EQ(pictureRequests, kLevels);
    EXPECT_TRUE(Opened());
    EXPECT_EQ(failures, 0);
}

TEST_F(PackDownloadTest, AFailedOrShortListLeavesTheCategoryPaidAndLockedWithThePopUp) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int entries;
    };
    // A row without a body of its own gets the generated list, cut to its entries. The third row
    // therefore sends 11 well-formed entries for 12 levels.
    const Case cases[] = {
        {"HTTP error", 500, "", kLevels},
        {"not a pack list", 200, "<html>oops</html>", kLevels},
        {"fewer entries than levels", 200, "", kLevels - 1},
        {"an entry without an address", 200, "{\"images\":[{\"id\":0}]}", kLevels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listStatus = c.status;
        listOverride = c.body;
        entries = c.entries;
        failures = 0;
        pictureRequests = 0;
        // The log is emptied for each case, so that the check below counts the error lines of this
        // run alone.
        engine::Log::Clear();
        Download();
        EXPECT_EQ(failures, 1);
        // A list that is too short is refused as a whole: not even the entries it does have are
        // fetched.
        EXPECT_EQ(pictureRequests, 0);
        EXPECT_FALSE(Opened());
        EXPECT_EQ(category->ImgCounter, 0);
        EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    }
}

TEST_F(PackDownloadTest, ATamperedFolderNameOrNoNetworkSendsNothing) {
    // Names that climb out of the folder or hold a separator must be refused before the first
    // request. The request counters are not reset in the loop, so the zeros checked at the end
    // cover all of these runs and the one without a network.
    for (const std::u16string folder : {u"../Nature", u"a/b", u"", u".."}) {
        failures = 0;
        Download(folder);
        EXPECT_EQ(failures, 1) << engine::Utf16To8(folder);
    }
    connected = [] { return false; };
    Download();
    EXPECT_EQ(listRequests, 0);
    EXPECT_EQ(pictureRequests, 0);
    // This is where ../Nature would have ended up, beside the data folder instead of in it.
    EXPECT_FALSE(std::filesystem::exists(engine::DataFolder::Path().parent_path() / "Nature"));
}

TEST_F(PackDownloadTest, APictureAlreadyOnTheDeviceCountsWhenItDecodesAndIsFetchedAgainWhenDamaged) {
    ASSERT_TRUE(engine::DataFolder::CreateFolder("Nature"));
    // Picture 0 is valid but is a PNG under a .jpg name, and it still counts: what decides is
    // whether the content decodes. Picture 1 holds plain text and fails that, so 12 - 1 = 11
    // pictures are requested.
    ASSERT_TRUE(engine::FileIo::WriteAtomically(Picture(0), std::span<const uint8_t>(png)));
    ASSERT_TRUE(engine::FileIo::WriteAtomically(Picture(1), std::string_view("nope")));
    Download();
    EXPECT_EQ(pictureRequests, kLevels - 1);
    EXPECT_EQ(category->ImgCounter, kLevels);
    const auto refetched = engine::FileIo::ReadBytes(Picture(1));
    ASSERT_TRUE(refetched);
    // The damaged file was overwritten: it now starts like a JPEG and no longer with the text.
    EXPECT_EQ((*refetched)[0], 0xFF);
}

TEST_F(PackDownloadTest, ASecondConfirmationDuringARunStartsNoSecondDownload) {
    // Download waits until its run is over, so the two overlapping runs are started by hand, each
    // with its own flag.
    finished = false;
    bool second = false;
    host->Run([](PackDownload& d, std::shared_ptr<Category> c, bool& done) -> engine::Routine {
        co_await d.GetImageList(u"Nature", u"English", c);
        done = true;
    }(download, category, finished));
    host->Run([](PackDownload& d, std::shared_ptr<Category> c, bool& done) -> engine::Routine {
        co_await d.GetImageList(u"Nature", u"English", c);
        done = true;
    }(download, category, second));
    // Waiting for both flags also shows that the refused second call returns to its caller instead
    // of hanging.
    ASSERT_TRUE(RunFramesUntil(runner.engine(), [&] { return finished && second; }));
    EXPECT_EQ(listRequests, 1);
    EXPECT_EQ(pictureRequests, kLevels);
    EXPECT_EQ(category->ImgCounter, kLevels);
}

} // namespace
