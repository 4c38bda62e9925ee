// The window keeps its place and size from one run to the next, F11 switches full screen, and the
// remembered place is fitted to the displays there are now.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "app/WindowHost.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/WindowGeometry.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "game/shell/GameScenes.h"

namespace {

using engine::sdl::WindowGeometry;
using Rect = WindowGeometry::Rect;

TEST(WindowGeometryTest, TheFileReadsBackWhatWasWrittenAndRefusesWhatIsNotAPlace) {
    // A negative x is a valid place, for example on a display left of the first or partly off the
    // edge.
    const WindowGeometry g{{-20, 40, 540, 960}, true};
    EXPECT_EQ(WindowGeometry::FromJson(g.ToJson()), g);
    EXPECT_EQ(WindowGeometry::FromJson(R"({"x":1,"y":2,"width":300,"height":500})"),
              (WindowGeometry{{1, 2, 300, 500}, false}))
        << "full screen is optional";
    // Refused are text that is no JSON object, a missing height, a number given as a string, a
    // width that is too small, a height and an x that are far too large, and a full screen flag
    // that is not a boolean. One bad field refuses the whole file.
    for (const char* text : {"", "[]", "not json", R"({"x":1,"y":2,"width":300})",
                             R"({"x":1,"y":2,"width":"300","height":500})", R"({"x":1,"y":2,"width":100,"height":500})",
                             R"({"x":1,"y":2,"width":300,"height":99999})", R"({"x":1e9,"y":2,"width":300,"height":500})",
                             R"({"x":1,"y":2,"width":300,"height":500,"fullscreen":1})"})
        EXPECT_FALSE(WindowGeometry::FromJson(text)) << text;
}

TEST(WindowGeometryTest, ThePlaceIsFittedToTheDisplaysThereAreNow) {
    // Two displays side by side: the second begins at x 1920, where the first ends.
    const Rect left{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024};
    const struct {
        const char* what;
        Rect saved;
        std::vector<Rect> displays;
        std::optional<Rect> fitted;
    } cases[] = {
        {"on its display it stays", {100, 50, 540, 960}, {left}, Rect{100, 50, 540, 960}},
        {"on the second display it stays", {2000, 20, 540, 960}, {left, right}, Rect{2000, 20, 540, 960}},
        {"partly off its display, but grabbable, it stays", {1700, -10, 540, 960}, {left}, Rect{1700, -10, 540, 960}},
        {"its display unplugged: the middle of the first", {2000, 20, 540, 960}, {left}, Rect{690, 60, 540, 960}},
        {"taller than its display: shrunk and pulled in", {100, 50, 540, 1500}, {left}, Rect{100, 0, 540, 1080}},
        {"no display at all", {100, 50, 540, 960}, {}, std::nullopt},
    };
    // Worked through: in the middle of the first display x is (1920 - 540) / 2 = 690 and y is
    // (1080 - 960) / 2 = 60. The 1500 high window is cut to 1080, which fits only at y 0, while
    // its x of 100 stays. At x 1700 there are 220 columns left on the display, enough to leave the
    // window alone.
    for (const auto& c : cases) EXPECT_EQ(WindowGeometry::Fit(c.saved, c.displays), c.fitted) << c.what;
}

// The real window on SDL's offscreen driver, in a data folder of its own.
class WindowPlace : public ::testing::Test {
protected:
    // The drivers are set before anything opens a window or sound, since SDL reads these variables
    // when it initialises. The file's path is known before a window exists, so a test can put a
    // file there first.
    void SetUp() override {
        engine::Log::SetEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::HeadlessRunner::Options options;
        options.registerScenes = [] { RegisterGameScenes(); };
        runner = std::make_unique<engine::HeadlessRunner>(options);
        file = runner->dataDir() / WindowGeometry::kFileName;
    }
    // The window goes before the runner it was opened on. The variables are removed so that later
    // tests in the same process do not inherit them.
    void TearDown() override {
        host.reset();
        runner.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    // 0 x 0 means that no size is asked for, so the remembered one applies. Reset the host before
    // calling this again: the new window is created before the assignment drops the old one, which
    // would then not yet have closed.
    void Open(int width = 0, int height = 0) {
        std::string error;
        host = WindowHost::Open(*runner, {width, height}, &error);
        ASSERT_TRUE(host) << error;
        host->Frames(2);
    }
    SDL_Window* Window() const { return host->window().window(); }
    SDL_Point Size() const {
        SDL_Point s{};
        SDL_GetWindowSize(Window(), &s.x, &s.y);
        return s;
    }
    // SDL copies the event into its queue, so a local is enough. Nothing happens until the host
    // runs its next frames.
    static void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<WindowHost> host;
    std::filesystem::path file;
};

TEST_F(WindowPlace, TheWindowOpensAtTheSizeItClosedAt) {
    Open();
    SDL_SetWindowSize(Window(), 420, 760);
    // A few frames let the loop see the new size before the window closes.
    host->Frames(3);
    host.reset();
    const std::optional<WindowGeometry> kept = WindowGeometry::Load(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->windowed.width, 420);
    EXPECT_EQ(kept->windowed.height, 760);
    EXPECT_FALSE(kept->fullscreen);

    Open();
    EXPECT_EQ(Size().x, 420);
    EXPECT_EQ(Size().y, 760);
    host.reset();
    // A size on the command line wins over the remembered one.
    Open(360, 640);
    EXPECT_EQ(Size().x, 360);
    EXPECT_EQ(Size().y, 640);
}

TEST_F(WindowPlace, F11SwitchesFullScreenAndTheWindowedSizeIsWhatIsKept) {
    Open(400, 720);
    ASSERT_FALSE(host->window().fullscreen());
    PressF11();
    host->Frames(3);
    EXPECT_TRUE(host->window().fullscreen());
    host.reset();
    std::optional<WindowGeometry> kept = WindowGeometry::Load(file);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullscreen);
    // 400 x 720 was the size before F11. Keeping the full screen size instead would leave nothing
    // to return to when F11 is pressed in the next run.
    EXPECT_EQ(kept->windowed.width, 400) << "the size to come back to, not the display's";
    EXPECT_EQ(kept->windowed.height, 720);

    // Back in full screen next time; F11 returns to the remembered window.
    Open();
    EXPECT_TRUE(host->window().fullscreen());
    PressF11();
    host->Frames(3);
    EXPECT_FALSE(host->window().fullscreen());
    EXPECT_EQ(Size().x, 400);
    EXPECT_EQ(Size().y, 720);
}

TEST_F(WindowPlace, ADamagedFileOpensTheWindowAsOnAFirstStart) {
    // JSON cut off in the middle, as a partly written file would be. It has to be in place before
    // the window opens.
    ASSERT_TRUE(engine::FileIo::WriteAtomically(file, std::string_view("{\"x\":")));
    Open();
    EXPECT_GT(Size().x, 0);
    EXPECT_GT(Size().y, Size().x) << "portrait, as on a first start";
}

} // namespace
