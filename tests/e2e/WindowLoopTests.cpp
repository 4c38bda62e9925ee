/*
 * Plays the game through its real window loop: tests push SDL events, let the host run some frames
 * and then look at the scene, the saved data or the window. SetUp brings the game to a play scene
 * in a 540 x 960 window, half the 1080 x 1920 canvas. Nothing pushed takes effect until Frames
 * runs, and one call handles the events queued before it in order. Most tests pick a filled pool
 * slot, note its letter, act on it and compare the first cell of the answer row.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/WindowHost.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollView.h"
#include "engine/core/Utf.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/level/LetterInPool.h"
#include "game/shell/GameScenes.h"
#include "support/PastTutorial.h"

namespace {

// The real window loop on SDL's offscreen video driver: events go in through SDL's queue, as the
// system would deliver them, with no display needed.
class WindowLoop : public ::testing::Test {
protected:
    // The order matters: drivers before the window, player data before the scene that uses it,
    // then enough frames for the scene to load. The last check stops a test here if the level did
    // not come up.
    void SetUp() override {
        engine::Log::SetEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::HeadlessRunner::Options options;
        options.registerScenes = [] { RegisterGameScenes(); };
        runner = std::make_unique<engine::HeadlessRunner>(options);
        std::string error;
        host = WindowHost::Open(*runner, {540, 960}, &error);
        ASSERT_TRUE(host) << error;
        // An ordinary level of the first category, past the tutorial.
        test_support::SetUpPastTutorial("Животные");
        runner->engine().LoadScene("TestPlay");
        host->Frames(30);
        ASSERT_EQ(runner->engine().activeScene().name, "TestPlay");
    }
    // Runs after a failed SetUp too, hence the check of runner. The game is told to quit while its
    // window still exists, then the window goes before the runner it was opened on.
    void TearDown() override {
        if (runner) runner->Quit();
        host.reset();
        runner.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }

    // The first pool slot that holds a letter, and its window position in points.
    LetterInPool* FirstFullSlot() const {
        for (LetterInPool* slot : runner->engine().FindObjectsOfType<LetterInPool>())
            if (slot->CurrentLetter()) return slot;
        return nullptr;
    }
    // Asks for the window size on each call, so the point is right after a resize as well. In the
    // 540 x 960 window the canvas centre maps to (270, 480).
    SDL_Point PointOf(const engine::GameObject* o) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(host->window().window(), &w, &h);
        const engine::Vec2 world = engine::TapRouter::CentreOf(o);
        const engine::Vec2 p = engine::Camera::WorldToScreen({static_cast<float>(w), static_cast<float>(h)}, world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // Taken by value, since SDL queues a copy and the caller may go on changing its own event.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Click(SDL_Point p) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = p.x;
        e.button.y = p.y;
        Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        Push(e);
    }
    // A missing cell gives "?", which differs from an empty cell and from a letter, so a wrong
    // path cannot pass for either.
    std::u16string FirstCell() const {
        engine::GameObject* cell = engine::GameObject::Find("Canvas/Screen/AnswerRow/Cell0/Letter");
        return cell ? cell->GetComponent<engine::Text>()->text() : u"?";
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<WindowHost> host;
};

TEST_F(WindowLoop, AMouseClickOnAPoolLetterMovesItIntoTheAnswerRow) {
    LetterInPool* slot = FirstFullSlot();
    ASSERT_TRUE(slot);
    // Noted before the click, because the slot is empty once the letter has moved.
    const char16_t letter = slot->CurrentLetter()->Character;
    Click(PointOf(slot->gameObject()));
    host->Frames(2);
    EXPECT_EQ(FirstCell(), std::u16string(1, letter));
    EXPECT_FALSE(slot->CurrentLetter());
}

TEST_F(WindowLoop, ADragIsNoTap) {
    LetterInPool* slot = FirstFullSlot();
    ASSERT_TRUE(slot);
    SDL_Point p = PointOf(slot->gameObject());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
    // SDL_Event is a union, so it is cleared between kinds; otherwise bytes of the button event
    // would be read as motion fields.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x + 200;
    e.motion.y = p.y;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    // Back at the press point: judged by press and release alone this would be a tap, so the
    // motion of 200 in between has to rule it out.
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
    host->Frames(2);
    EXPECT_TRUE(slot->CurrentLetter());
}

TEST_F(WindowLoop, TypedTextAndBackspaceTapLikeAFinger) {
    LetterInPool* slot = FirstFullSlot();
    ASSERT_TRUE(slot);
    const std::u16string letter(1, slot->CurrentLetter()->Character);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Lower case (the English pool's letters are ASCII): the keyboard matches regardless of case.
    std::string lower = engine::Utf16To8(letter);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SDL_strlcpy(e.text.text, lower.c_str(), sizeof(e.text.text));
    Push(e);
    host->Frames(2);
    EXPECT_EQ(FirstCell(), letter);

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    Push(e);
    host->Frames(10);
    EXPECT_EQ(FirstCell(), u"");
}

// The window's keys reach keyboard play: Tab and Shift+Tab move the focus (a held Tab repeats),
// Return taps it, Escape goes back.
TEST_F(WindowLoop, KeysMoveTheFocusTapItAndGoBack) {
    const auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        Push(e);
    };
    const auto targets = engine::KeyboardFocus::Targets();
    // With three or more targets, first and last differ and the wrap round the end can be told
    // from staying put.
    ASSERT_GE(targets.size(), 3u);
    key(SDLK_TAB);
    host->Frames(1);
    EXPECT_EQ(engine::KeyboardFocus::Focused(), targets.front());
    // Going back from the first target wraps round to the last.
    key(SDLK_TAB, KMOD_LSHIFT);
    host->Frames(1);
    EXPECT_EQ(engine::KeyboardFocus::Focused(), targets.back());

    size_t slot = 0;
    while (slot < targets.size() && !targets[slot]->GetComponent<LetterInPool>()) ++slot;
    ASSERT_LT(slot, targets.size());
    const std::u16string letter(1, targets[slot]->GetComponent<LetterInPool>()->CurrentLetter()->Character);
    // The focus is on the last target, so the first Tab wraps to index 0 and slot + 1 presses are
    // needed: for slot 2 they visit 0, 1 and 2. Presses after the first are marked as repeats, as
    // a held key sends them.
    for (size_t i = 0; i <= slot; ++i) key(SDLK_TAB, KMOD_NONE, i > 0 ? 1 : 0);
    host->Frames(1);
    ASSERT_EQ(engine::KeyboardFocus::Focused(), targets[slot]);
    key(SDLK_RETURN);
    host->Frames(2);
    EXPECT_EQ(FirstCell(), letter);

    key(SDLK_ESCAPE);
    host->Frames(10);
    EXPECT_EQ(runner->engine().activeScene().name, "Category_selection_scene");
}

TEST_F(WindowLoop, GoingToTheBackgroundSavesTheState) {
    DataManager* manager = DataManager::I();
    ASSERT_TRUE(manager);
    // Changed in memory with no call to save, so the number has to reach the stored text through
    // the background event.
    manager->GameData->CurrentPlayer->Coins = 4321;
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    host->Frames(1);
    EXPECT_NE(engine::PlayerPrefs::GetString("GameData").find("\"Coins\":4321"), std::string::npos);
}

TEST_F(WindowLoop, AResizeKeepsTheGameAndTapsFollowTheNewScale) {
    // The window turns from portrait to landscape, so points worked out for the old size would
    // miss the slot; PointOf converts with the new one.
    SDL_SetWindowSize(host->window().window(), 900, 600);
    host->Frames(3);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->windowSize().y, 600.f);
    LetterInPool* slot = FirstFullSlot();
    ASSERT_TRUE(slot);
    const char16_t letter = slot->CurrentLetter()->Character;
    Click(PointOf(slot->gameObject()));
    host->Frames(2);
    EXPECT_EQ(FirstCell(), std::u16string(1, letter));

    const auto file = std::filesystem::temp_directory_path() / "lumivex-window-shot.png";
    std::string error;
    // A size of 0 x 0 takes the window's own, which the 900 x 600 checks below confirm.
    ASSERT_TRUE(host->Screenshot(file, 0, 0, &error)) << error;
    const auto image = engine::ImageCodec::Decode(*engine::FileIo::ReadBytes(file));
    // Removed before the image is checked, so a failed decode leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 900);
    EXPECT_EQ(image->height, 600);
}

TEST_F(WindowLoop, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    host->Frames(1);
    EXPECT_TRUE(host->ended());
    std::string error;
    // Once the loop has ended a screenshot must report failure instead of drawing.
    EXPECT_FALSE(host->Screenshot("/tmp/never.png", 0, 0, &error));
}

} // namespace

namespace {

TEST_F(WindowLoop, AFingerTapOnAPoolLetterMovesIt) {
    LetterInPool* slot = FirstFullSlot();
    ASSERT_TRUE(slot);
    const char16_t letter = slot->CurrentLetter()->Character;
    const SDL_Point p = PointOf(slot->gameObject());
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // The release reuses this event with its id and position, so the two are matched as one
    // finger's tap.
    e.tfinger.fingerId = 7;
    // Fingers report shares of the window.
    e.tfinger.x = static_cast<float>(p.x) / 540.f;
    e.tfinger.y = static_cast<float>(p.y) / 960.f;
    Push(e);
    e.type = SDL_FINGERUP;
    Push(e);
    host->Frames(2);
    EXPECT_EQ(FirstCell(), std::u16string(1, letter));
}

TEST_F(WindowLoop, TheWheelAndAFingerScrollAList) {
    // A list over the whole game, centred on the window: its viewport spans y -400..400.
    auto* overlay = engine::GameObject::Create("Overlay");
    overlay->transform()->SetSize({1080, 1920});
    auto* list = engine::GameObject::Create("List", overlay->transform());
    list->transform()->SetSize({600, 800});
    list->AddComponent<engine::Image>();
    auto* scroll = list->AddComponent<engine::ScrollView>();
    auto* content = engine::GameObject::Create("Content", list->transform());
    // With the pivot at its top edge and y 400, the content starts level with the viewport's top.
    // It is 4000 high in a viewport of 800, so the scrolling below stays far from the end.
    content->transform()->SetPivot({0.5f, 1.f});
    content->transform()->SetSize({600, 4000});
    content->transform()->SetLocalPosition({0, 400, 0});
    scroll->SetContent(content->transform());
    // Without inertia the content stops where the finger leaves it, which makes the end position
    // exact.
    scroll->SetInertia(false);
    host->Frames(1);

    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // One notch down moves the content up, so y grows by the scroll sensitivity. The pointer is at
    // the window's centre, over the list.
    e.wheel.y = -1;
    e.wheel.preciseY = -1.f;
    e.wheel.mouseX = 270;
    e.wheel.mouseY = 480;
    Push(e);
    host->Frames(2);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 400.f + scroll->scrollSensitivity());

    // The window is half the canvas: a tenth of its height is 192 canvas units.
    const float start = scroll->contentPosition().y;
    // The finger travels 0.15 of the height, but 0.1 is expected: the first step of 0.05 turns the
    // touch into a drag, and the content follows from there, 0.45 to 0.35, or 0.1 * 1920 = 192.
    // Lifting at the same place adds nothing.
    for (const auto& [type, y] : {std::pair{SDL_FINGERDOWN, 0.5f}, std::pair{SDL_FINGERMOTION, 0.45f},
                                  std::pair{SDL_FINGERMOTION, 0.35f}, std::pair{SDL_FINGERUP, 0.35f}}) {
        e = {};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = 0.5f;
        e.tfinger.y = y;
        Push(e);
    }
    host->Frames(2);
    EXPECT_NEAR(scroll->contentPosition().y - start, 192.f, 0.5f);
}

} // namespace
