/*
 * Checks how pop-ups share one fade panel behind them, using the real panels on a headless canvas.
 * Opening hands the host a close action and a place among the canvas's children, and a tap on the
 * fade runs the action given last. A closing pop-up takes a deferred hide from the host and calls
 * it when its slide is over, so the host must notice whether the fade was used again in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TapRouter.h"
#include "game/categories/PopupHost.h"
#include "game/shell/ui/PopupPanel.h"

namespace {

// A canvas with three pop-up cards and the fade panel among them; closes are recorded.
class PopupHostTest : public ::testing::Test {
protected:
    PopupHostTest() : runner(engine::HeadlessRunner::Options{}) {
        canvas = engine::GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080.f, 1920.f});
        engine::GameObject::Create("Screen", canvas->transform());
        host = BuildFadePanel(canvas->transform());
        for (const char* name : {"A", "B", "C"}) BuildPopupPanel(canvas->transform(), name, {u"t", u"m", u"ok"});
        runner.Frames(1);
    }
    // The name is copied into the callback, which may run long after this call has returned.
    std::function<void()> Close(std::string name) {
        return [this, name] { closed.push_back(name); };
    }
    void TapFade() { engine::TapRouter::TapObject(host->gameObject()); }

    engine::HeadlessRunner runner;
    engine::GameObject* canvas = nullptr;
    PopupHost* host = nullptr;
    std::vector<std::string> closed;
};

TEST_F(PopupHostTest, OpeningShowsTheFadeAtItsPlaceAndItsTapClosesOnlyTheLastOpened) {
    EXPECT_FALSE(host->fadeShown());
    host->Open(Close("A"), 3);
    EXPECT_TRUE(host->fadeShown());
    EXPECT_EQ(host->transform()->GetSiblingIndex(), 3);
    host->Open(Close("B"), 1);
    EXPECT_EQ(host->transform()->GetSiblingIndex(), 1);
    TapFade();
    EXPECT_EQ(closed, (std::vector<std::string>{"B"}));
    // Rebinding keeps the place and the panel as they are.
    host->Rebind(Close("C"));
    TapFade();
    EXPECT_EQ(closed, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(host->transform()->GetSiblingIndex(), 1);
}

TEST_F(PopupHostTest, AClosingSlideHidesTheFadeOnlyIfNoOtherPopupTookItMeanwhile) {
    struct Case {
        const char* name;
        bool reopen;
        bool hideNow;
        bool shownAfter;
    };
    for (const Case c : {Case{"untouched", false, false, false}, Case{"taken by another pop-up", true, false, true},
                         Case{"hidden at once, then shown again", false, true, true}}) {
        SCOPED_TRACE(c.name);
        host->Open(Close("A"), 2);
        // Taken before the fade is used again, as a pop-up does when its slide starts. Any later
        // Open, or a HideFade followed by ShowFade, makes this action out of date, so calling it
        // must leave the fade shown.
        const auto later = host->HideFadeLater();
        if (c.reopen) host->Open(Close("B"), 2);
        if (c.hideNow) {
            host->HideFade();
            host->ShowFade();
        }
        later();
        EXPECT_EQ(host->fadeShown(), c.shownAfter);
        // The host is shared by the cases, so each one ends with the fade hidden.
        host->HideFade();
    }
}

} // namespace
