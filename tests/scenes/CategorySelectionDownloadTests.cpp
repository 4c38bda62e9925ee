// A paid category's pictures come from a pack server on loopback into the data folder, and the
// category moves from the locked list to the opened one without leaving the scene.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ImageCodec.h"
#include "game/categories/PackDownload.h"
#include "game/data/BuildSettings.h"
#include "support/FrameLoop.h"
#include "support/LocalHttpServer.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

constexpr int kCitiesTile = 4;
const std::string kOverlay = kScreen + "/InterceptorForLoadPack";

class HubDownloadTest : public CategorySelectionSceneTest {
protected:
    HubDownloadTest() {
        engine::Bitmap bitmap;
        bitmap.width = 6;
        bitmap.height = 6;
        // Four bytes for each of 36 pixels, all 120, which gives a small but real PNG to serve.
        bitmap.rgba.assign(6 * 6 * 4, 120);
        png = engine::ImageCodec::EncodePng(bitmap);
        // The handler reads levels when the request arrives, not when the route is set up, so a
        // test can fill it in later. With two levels the list holds ids 0 and 1, with a comma
        // before each entry but the first.
        server.routes().Post(PackDownload::LIST_PATH, [this](const httplib::Request& req, httplib::Response& res) {
            language = req.get_param_value("language");
            std::string json = "{\"images\":[";
            for (int i = 0; i < levels; ++i)
                json += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + ",\"url\":\"" +
                        server.Url("/p/" + std::to_string(i)) + "\"}";
            res.set_content(json + "]}", "application/json");
        });
        // The same picture answers for any number, and the counter records how many were fetched.
        server.routes().Get(R"(/p/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
            ++pictures;
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        EXPECT_TRUE(server.Start());
        BuildSettings::SetPackServerBaseUrl(server.Url(""));
    }
    // The server stops in the destructor's body, while the members its handlers use are still
    // alive. Members are destroyed in reverse order, so png, the counter and the language would
    // otherwise go before the server.
    ~HubDownloadTest() override {
        BuildSettings::SetPackServerBaseUrl({});
        server.Stop();
    }

    lumivex::test::LocalHttpServer server;
    std::vector<uint8_t> png;
    // Atomic because the server's handlers and the test can touch it from different threads.
    std::atomic<int> pictures{0};
    std::string language;
    int levels = 0;
};

TEST_F(HubDownloadTest, APaidCategoryDownloadsItsPackAndMovesToTheOpenedList) {
    Player().Coins = 500;
    Enter();
    // The scene's data manager has read the state back: its records are the ones in play.
    const auto cities = CategoryNamed("Города");
    // Has to be set before the purchase starts the download, or the server would list no pictures.
    levels = static_cast<int>(cities->Levels.size());
    const int openedBefore = At(kOpened)->transform()->childCount();
    ASSERT_TRUE(runner.Tap(LockedTile(kCitiesTile)));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kOffer + "/BuyButton"));
    runner.Seconds(0.6);
    ASSERT_TRUE(runner.Tap(kScreen + "/PopupForLoadPack/PrimaryButton"));
    runner.Frames(1);
    // The overlay covers the screen while the pack loads and must be gone again once the category
    // is open.
    EXPECT_TRUE(Active(kOverlay));

    const std::function<bool()> opened = [&] {
        return cities->CategoryState == ConstantsManager::StateOfCategories::OPENED;
    };
    // The download goes over a real socket, so frames run until the category opens instead of for
    // a fixed time.
    const bool done = lumivex::test::RunFramesUntil(runner.engine(), opened);
    ASSERT_TRUE(done);
    runner.Frames(2);
    // One request for each level: a picture fetched twice or left out would break the count.
    EXPECT_EQ(pictures, levels);
    EXPECT_EQ(cities->ImgCounter, levels);
    EXPECT_EQ(language, "English");
    for (int n = 0; n < levels; ++n)
        EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Path() / "Cities" / ("Cities_" + std::to_string(n) + ".jpg")));
    EXPECT_FALSE(Active(kOverlay));
    EXPECT_FALSE(Active(LockedTile(kCitiesTile)));
    // Exactly one tile was added, so the category was neither left out of the opened list nor put
    // in twice.
    EXPECT_EQ(At(kOpened)->transform()->childCount(), openedBefore + 1);
    // Saved at once: what the next scene reads back is open.
    GameData saved;
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    // Starts false, so a save that lacks the category fails just like one where it is still
    // locked.
    bool savedOpen = false;
    for (const auto& category : saved.AllCategories)
        if (category->Id == cities->Id) savedOpen = category->CategoryState == ConstantsManager::StateOfCategories::OPENED;
    EXPECT_TRUE(savedOpen);
}

} // namespace
