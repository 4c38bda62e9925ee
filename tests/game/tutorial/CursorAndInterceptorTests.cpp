/*
 * Drives the tutorial's cursor and its two click interceptors on a headless runner and checks
 * where they stand, how large they are and what they hang under. The cursor tests share a canvas
 * and cursor built by the fixture and step time by seconds or frames, since moves and pulses play
 * out over time. The interceptor test builds its own small hierarchy and compares the two kinds
 * side by side through one show and hide.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/tutorial/ClickInterceptorBehavior.h"
#include "game/tutorial/ClickInterceptorForTutorialBottom.h"
#include "game/tutorial/CursorCntrl.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class CursorTest : public ::testing::Test {
protected:
    // The runner is made in the initializer list, so it exists before the body creates any object.
    // The closing frame lets the new cursor component run once before a test uses it.
    CursorTest() : runner(engine::HeadlessRunner::Options{}) {
        canvas = engine::GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080.f, 1920.f});
        cursorObject = engine::GameObject::Create("Cursor", canvas->transform());
        cursor = cursorObject->AddComponent<CursorCntrl>();
        runner.Frames(1);
    }
    Vec3 Scale() const { return cursorObject->transform()->localScale(); }
    Vec3 Place() const { return cursorObject->transform()->localPosition(); }

    engine::HeadlessRunner runner;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* cursorObject = nullptr;
    CursorCntrl* cursor = nullptr;
};

TEST_F(CursorTest, TwoMovesPulseOnceFromTheFirstArrivalAndEndAtTheLaterTarget) {
    cursor->MoveToImage({100.f, 0.f, 0.f});
    // Timeline from the first move: at 0.3 s it is still under way and the second one starts, at
    // 0.65 s the first has arrived and the pulse runs, and at 1.05 s the second has reached its
    // target too.
    runner.Seconds(0.3);
    cursor->MoveToImage({0.f, 300.f, 0.f});
    EXPECT_FALSE(cursor->pulsing());
    runner.Seconds(0.35);
    // The first move has arrived: the pulse runs, and the second move goes on.
    ASSERT_TRUE(cursor->pulsing());
    runner.Seconds(0.4);
    EXPECT_NEAR(Place().y, 300.f, 0.01f);
    // Still one pulse: it swings between 1 and 1.2.
    float biggest = 0.f;
    // The scale is sampled on each of 90 frames because one reading could miss the peak. Two
    // pulses stacked on each other could go past 1.2, while a peak above 1.15 shows that the one
    // pulse still swings.
    for (int i = 0; i < 90; ++i) {
        runner.Frames(1);
        biggest = std::max(biggest, Scale().x);
        EXPECT_LE(Scale().x, 1.2001f);
    }
    EXPECT_GT(biggest, 1.15f);
}

TEST_F(CursorTest, StoppingThePulseLeavesTheScaleExactlyOne) {
    cursor->StopShowClickAnimation();
    EXPECT_EQ(Scale(), (Vec3{1.f, 1.f, 1.f}));
    cursor->ShowClickAnimation();
    // Each wait counts from a fresh start of the pulse, so the stop lands at three different
    // points of the swing.
    for (const double at : {0.1, 0.45, 0.8}) {
        runner.Seconds(at);
        cursor->StopShowClickAnimation();
        // Stopping a running pulse leaves z at 0, whereas the stop above, with no pulse running,
        // left z at 1. The tests compare the whole vector, so a change to z shows up here.
        EXPECT_EQ(Scale(), (Vec3{1.f, 1.f, 0.f}));
        EXPECT_FALSE(cursor->pulsing());
        // Three more frames show that nothing left over from the pulse still writes to the scale.
        runner.Frames(3);
        EXPECT_EQ(Scale(), (Vec3{1.f, 1.f, 0.f}));
        cursor->ShowClickAnimation();
    }
}

TEST_F(CursorTest, TheCategoryStepPointsAtTheFirstTileOrStaysAndPulsesAnyway) {
    for (const bool withTiles : {true, false}) {
        SCOPED_TRACE(withTiles);
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        auto* start = holder->AddComponent<GameControllerStartScene>();
        engine::GameObject* container = engine::GameObject::Create("Tiles", canvas->transform());
        container->transform()->SetLocalPosition({-200.f, 400.f, 0.f});
        if (withTiles) {
            for (int i = 0; i < 2; ++i) {
                auto* tile = engine::GameObject::Create("Category" + std::to_string(i), container->transform());
                tile->transform()->SetLocalPosition({150.f * static_cast<float>(i), 0.f, 0.f});
            }
        }
        start->OpenedContainerCategory = container;
        cursor->gameControllerStartScene = start;
        // Both rounds start from (10, 20) under the canvas, so the round without tiles can tell
        // staying put from a jump to the origin.
        cursorObject->transform()->SetParent(canvas->transform(), false);
        cursorObject->transform()->SetLocalPosition({10.f, 20.f, 0.f});
        cursor->StopShowClickAnimation();
        cursor->ClickToCategory();
        runner.Seconds(0.15);
        EXPECT_TRUE(cursor->pulsing());
        if (withTiles) {
            // The cursor is hung under the first tile at local zero. Category1 stands 150 to the
            // right, so the parent's name tells which tile was picked.
            EXPECT_EQ(cursorObject->parent()->name(), "Category0");
            EXPECT_EQ(Place(), (Vec3{0.f, 0.f, 0.f}));
        } else {
            EXPECT_EQ(cursorObject->parent(), canvas);
            EXPECT_EQ(Place(), (Vec3{10.f, 20.f, 0.f}));
        }
        // In the round with tiles the cursor is now a child of Category0. It has to leave before
        // the container is destroyed, or it would go with it and the next round would use a dead
        // object.
        cursorObject->transform()->SetParent(canvas->transform(), false);
        engine::Object::Destroy(holder);
        engine::Object::Destroy(container);
        runner.Frames(1);
    }
}

TEST(ClickInterceptors, TheGeneralOneKeepsItsLocalPlaceTheBottomOneItsScreenPlace) {
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{});
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* home = engine::GameObject::Create("Home", canvas->transform());
    auto* away = engine::GameObject::Create("Away", canvas->transform());
    away->transform()->SetLocalPosition({300.f, -500.f, 0.f});
    away->transform()->SetSize({200.f, 200.f});
    auto make = [&](const char* name) {
        auto* o = engine::GameObject::Create(name, home->transform());
        o->transform()->SetLocalPosition({40.f, 60.f, 0.f});
        o->transform()->SetSize({1080.f, 1920.f});
        // The image starts disabled, so finding it enabled later proves that the show call did it.
        o->AddComponent<engine::Image>()->SetEnabled(false);
        return o;
    };
    auto* general = make("General")->AddComponent<ClickInterceptorBehavior>();
    auto* bottom = make("Bottom")->AddComponent<ClickInterceptorForTutorialBottom>();
    runner.Frames(1);
    EXPECT_EQ(ClickInterceptorBehavior::I(), general);
    EXPECT_EQ(ClickInterceptorForTutorialBottom::I(), bottom);

    general->ShowClickInterceptor(away->transform());
    bottom->ShowClickInterceptorBottom(away->transform());
    // A local place of (40, 60) under Away, at (300, -500), would be (340, -440) on screen. The
    // general interceptor is held to its local numbers, the bottom one to its screen position, and
    // the general one also keeps its full size although Away is only 200 by 200.
    EXPECT_EQ(general->transform()->localPosition(), (Vec3{40.f, 60.f, 0.f}));
    EXPECT_EQ(general->transform()->size(), (Vec2{1080.f, 1920.f}));
    EXPECT_EQ(bottom->transform()->position(), (Vec3{40.f, 60.f, 0.f}));
    EXPECT_TRUE(general->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(bottom->GetComponent<engine::Image>()->enabled());

    general->HideClickInterceptor();
    bottom->HideClickInterceptorBottom();
    EXPECT_EQ(general->gameObject()->parent(), home);
    EXPECT_EQ(bottom->gameObject()->parent(), home);
    EXPECT_EQ(bottom->transform()->localPosition(), (Vec3{40.f, 60.f, 0.f}));
    EXPECT_FALSE(general->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(bottom->GetComponent<engine::Image>()->enabled());
}

} // namespace
