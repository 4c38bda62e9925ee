/*
 * Checks how TapRouter turns a point into a tap: it takes the topmost raycast target there, then
 * climbs from it to the nearest enabled click handler. The result keeps these apart: hit is the
 * object under the point, handler the one found by climbing, and delivered tells whether the
 * handler accepted the tap. The fixture's canvas has no image, so a point outside the panels hits
 * nothing. Buttons made by ButtonOn append their label to the shared taps list, whose order shows
 * who ran and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TapRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
    }
    // An image with a rectangle of `size` centred at `pos` under `parent`.
    GameObject* Panel(const std::string& name, Transform* parent, Vec2 pos = {0, 0}, Vec2 size = {200, 200}) {
        // With the default arguments, panels under the canvas stack on the same square around the
        // origin, so one tap at (0, 0) tests which of them wins.
        auto* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition({pos.x, pos.y, 0});
        o->transform()->SetSize(size);
        o->AddComponent<Image>();
        return o;
    }
    Button* ButtonOn(GameObject* o, const std::string& label) {
        auto* b = o->AddComponent<Button>();
        // The label is captured by value, because the listener runs long after this call has
        // returned.
        b->onClick.AddListener([this, label] { taps.push_back(label); });
        return b;
    }

    Engine engine;
    GameObject* canvas = nullptr;
    std::vector<std::string> taps;
};

TEST_F(TapRoutingTest, TopmostTargetWinsByTreeOrder) {
    auto* back = Panel("back", canvas->transform());
    auto* front = Panel("front", canvas->transform());
    ButtonOn(back, "back");
    ButtonOn(front, "front");
    auto r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.hit, front);
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(taps, (std::vector<std::string>{"front"}));

    // Moving it first among its siblings puts it underneath.
    front->transform()->SetAsFirstSibling();
    TapRouter::TapAt({0, 0});
    EXPECT_EQ(taps.back(), "back");

    // A child lies over its parent, and a later root over an earlier one.
    auto* child = Panel("child", back->transform(), {0, 0}, {50, 50});
    ButtonOn(child, "child");
    TapRouter::TapAt({0, 0});
    EXPECT_EQ(taps.back(), "child");
    auto* overlay = GameObject::Create("Overlay");
    // The cover has an image but no button, neither on itself nor above it. It takes the hit and
    // ends the search there: the tap does not fall through to the buttons below, so the count
    // stays at front, back and child.
    Panel("cover", overlay->transform(), {0, 0}, {1080, 1920});
    auto blocked = TapRouter::TapAt({0, 0});
    EXPECT_EQ(blocked.hit->name(), "cover");
    EXPECT_FALSE(blocked.delivered);
    EXPECT_EQ(taps.size(), 3u);
}

// Everything made after the back panel would lie over it, so a candidate that was not skipped
// would show up as the hit.
TEST_F(TapRoutingTest, SkipsWhatCannotTakeTaps) {
    auto* back = Panel("back", canvas->transform());
    ButtonOn(back, "back");
    auto* inactive = Panel("inactive", canvas->transform());
    inactive->SetActive(false);
    auto* noRaycast = Panel("noRaycast", canvas->transform());
    noRaycast->GetComponent<Image>()->SetRaycastTarget(false);
    auto* disabled = Panel("disabled", canvas->transform());
    disabled->GetComponent<Image>()->SetEnabled(false);
    auto* label = GameObject::Create("label", canvas->transform());
    label->AddComponent<Text>(u"Play");  // texts take no taps unless asked
    auto* hidden = GameObject::Create("hiddenParent", canvas->transform());
    hidden->SetActive(false);
    // This panel is active itself and has a raycast image; its inactive parent alone takes it out.
    Panel("underHidden", hidden->transform());

    auto r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.hit, back);
    EXPECT_EQ(taps, (std::vector<std::string>{"back"}));
    // Outside every rectangle: nothing.
    auto miss = TapRouter::TapAt({500, 500});
    EXPECT_EQ(miss.hit, nullptr);
    EXPECT_FALSE(miss.delivered);
}

// A button that is not interactable is still the handler. The tap stops there undelivered, and
// reaches neither the button underneath nor one further up.
TEST_F(TapRoutingTest, NonInteractableButtonSwallowsTheTap) {
    auto* back = Panel("back", canvas->transform());
    ButtonOn(back, "back");
    auto* front = Panel("front", canvas->transform());
    auto* button = ButtonOn(front, "front");
    button->SetInteractable(false);
    // The tint changes within SetInteractable; no frame has to pass before it can be read.
    EXPECT_EQ(front->GetComponent<Image>()->tint(), button->disabledTint());
    auto r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.hit, front);
    EXPECT_EQ(r.handler, front);
    EXPECT_FALSE(r.delivered);
    EXPECT_TRUE(taps.empty());
    button->SetInteractable(true);
    EXPECT_EQ(front->GetComponent<Image>()->tint(), Color::White());
    EXPECT_TRUE(TapRouter::TapAt({0, 0}).delivered);
    EXPECT_EQ(taps, (std::vector<std::string>{"front"}));
}

TEST_F(TapRoutingTest, TapOnAChildImageGoesToTheNearestButtonAbove) {
    auto* outer = Panel("outer", canvas->transform(), {0, 0}, {400, 400});
    ButtonOn(outer, "outer");
    auto* inner = Panel("inner", outer->transform(), {0, 0}, {300, 300});
    auto* innerButton = ButtonOn(inner, "inner");
    auto* icon = Panel("icon", inner->transform(), {0, 0}, {100, 100});
    auto r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.hit, icon);
    EXPECT_EQ(r.handler, inner);
    EXPECT_EQ(taps, (std::vector<std::string>{"inner"}));
    // A switched-off button component is no handler: the tap goes on up.
    innerButton->SetEnabled(false);
    r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.handler, outer);
    EXPECT_EQ(taps.back(), "outer");
}

TEST_F(TapRoutingTest, RemoveAllListenersLeavesOnlyLaterOnes) {
    auto* o = Panel("fade", canvas->transform());
    auto* button = ButtonOn(o, "first");
    button->onClick.AddListener([this] { taps.push_back("second"); });
    TapRouter::TapObject(o);
    EXPECT_EQ(taps, (std::vector<std::string>{"first", "second"}));
    // Empties the listener list but leaves the button a handler. Delivered means that a handler
    // took the tap, not that a listener ran, hence true with still 2 entries.
    button->onClick.RemoveAllListeners();
    EXPECT_TRUE(TapRouter::TapObject(o).delivered);  // the button still takes it, with nothing to run
    EXPECT_EQ(taps.size(), 2u);
    button->onClick.AddListener([this] { taps.push_back("close"); });
    TapRouter::TapObject(o);
    EXPECT_EQ(taps, (std::vector<std::string>{"first", "second", "close"}));
}

// A tap runs the listeners that were there when it began. The first tap runs "a" and "b", although
// "a" has just removed both, and the new "c" waits. The second tap finds "c" alone.
TEST_F(TapRoutingTest, HandlersChangedDuringATapApplyFromTheNextTap) {
    auto* o = Panel("fade", canvas->transform());
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener([&] {
        taps.push_back("a");
        // The next line still reads the captured button, so the running listener has to outlive
        // its own removal from the list.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { taps.push_back("c"); });
    });
    button->onClick.AddListener([&] { taps.push_back("b"); });
    TapRouter::TapObject(o);
    TapRouter::TapObject(o);
    EXPECT_EQ(taps, (std::vector<std::string>{"a", "b", "c"}));
}

// A canvas without a CanvasInput takes taps, as the other tests rely on. It is a CanvasInput that
// is present but switched off that takes the whole canvas out of the search.
TEST_F(TapRoutingTest, SwitchedOffCanvasInputNeitherTakesNorBlocksTaps) {
    auto* input = canvas->AddComponent<CanvasInput>();
    ButtonOn(Panel("play", canvas->transform()), "play");
    EXPECT_TRUE(TapRouter::TapAt({0, 0}).delivered);
    input->SetEnabled(false);
    auto r = TapRouter::TapAt({0, 0});
    EXPECT_EQ(r.hit, nullptr);
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(taps.size(), 1u);

    // A second canvas drawn over the first: switched off, its widgets let taps through.
    input->SetEnabled(true);
    // A later root lies over the first canvas, so "screen" hides "play" until its own canvas input
    // is switched off.
    auto* top = GameObject::Create("TopCanvas");
    auto* topInput = top->AddComponent<CanvasInput>();
    Panel("screen", top->transform(), {0, 0}, {1080, 1920});
    EXPECT_EQ(TapRouter::TapAt({0, 0}).hit->name(), "screen");
    topInput->SetEnabled(false);
    EXPECT_EQ(TapRouter::TapAt({0, 0}).hit->name(), "play");
    EXPECT_EQ(taps.back(), "play");
}

TEST_F(TapRoutingTest, HitTestFollowsRotatedAndScaledParents) {
    auto* parent = GameObject::Create("parent", canvas->transform());
    parent->transform()->SetLocalPosition({100, 100, 0});
    parent->transform()->SetLocalRotationZ(90.f);
    parent->transform()->SetLocalScale({2, 2, 1});
    // 100 x 20 local, left edge at the pivot: in the world it runs up from (100, 100) to (100, 300), 40 wide.
    auto* bar = Panel("bar", parent->transform(), {0, 0}, {100, 20});
    // Moves the rectangle, not the object's position: the bar now starts at the parent's origin
    // instead of being centred on it.
    bar->transform()->SetPivot({0.f, 0.5f});
    struct Case {
        Vec2 point;
        bool inside;
    };
    // In the world the bar covers x 80..120 and y 100..300. (100, 295) is inside only because the
    // scale doubles the length, and (150, 110) would be inside if the rotation were ignored. 119
    // and 122 lie on either side of the long edge.
    const Case cases[] = {{{100, 150}, true},  {{100, 295}, true}, {{119, 200}, true}, {{122, 200}, false},
                          {{100, 305}, false}, {{100, 95}, false}, {{150, 110}, false}};
    // Raycast stops at the image that was hit, so the bar needs no button here and no tap is sent.
    for (const Case& c : cases)
        EXPECT_EQ(TapRouter::Raycast(c.point) != nullptr, c.inside) << c.point.x << "," << c.point.y;
}

TEST_F(TapRoutingTest, TapObjectGoesToWhateverCoversIt) {
    auto* skip = Panel("skip", canvas->transform(), {300, -800}, {160, 160});
    ButtonOn(skip, "skip");
    EXPECT_EQ(TapRouter::CentreOf(skip), (Vec2{300, -800}));
    EXPECT_TRUE(TapRouter::TapObject(skip).delivered);
    auto* fade = Panel("fade", canvas->transform(), {0, 0}, {1080, 1920});
    ButtonOn(fade, "fade");
    // TapObject aims at the object's centre, (300, -800), like a finger would, and the fade panel
    // now covers that point. The named object gets no preference.
    auto r = TapRouter::TapObject(skip);
    EXPECT_EQ(r.hit, fade);
    EXPECT_EQ(taps, (std::vector<std::string>{"skip", "fade"}));
    // A null object is accepted and gives an undelivered result.
    EXPECT_FALSE(TapRouter::TapObject(nullptr).delivered);
}

TEST_F(TapRoutingTest, HandlerSeesThePointerInPixelsAndCanvasUnits) {
    struct Picture : Component, IPointerClickHandler {
        PointerEventData last;
        // Copies the whole event, since the reference is only sure to be valid during the call.
        void OnPointerClick(const PointerEventData& data) override { last = data; }
    };
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetWindowSize({540, 960});
    auto* pic = Panel("picture", canvas->transform(), {0, 0}, {800, 800});
    auto* handler = pic->AddComponent<Picture>();
    // The window's middle is (270, 480), and one pixel makes two canvas units. So x is (370 - 270)
    // * 2 = 200. Pixel y counts downwards and world y upwards, so y is (480 - 380) * 2 = 200.
    auto r = TapRouter::TapAtScreen({370, 380});
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(handler->last.position, (Vec2{370, 380}));
    EXPECT_EQ(handler->last.worldPosition, (Vec2{200, 200}));
    EXPECT_EQ(handler->last.pointerPress, pic);
    const Vec3 back = Camera::main()->ScreenToWorldPoint({370, 380, 0});
    EXPECT_EQ(back, (Vec3{200, 200, 0}));
}

TEST_F(TapRoutingTest, ClippingMasksHideWhatLiesOutsideThem) {
    ButtonOn(Panel("back", canvas->transform(), {0, 0}, {1080, 1920}), "back");
    // Outer clips x -200..200; inner, inside it, clips x 50..250; the tile spans x -400..400.
    auto* outer = Panel("outer", canvas->transform(), {0, 0}, {400, 400});
    auto* outerMask = outer->AddComponent<RectMask>();
    // Otherwise the outer image would take the taps at 25, where "back" is expected.
    outer->GetComponent<Image>()->SetRaycastTarget(false);
    auto* inner = GameObject::Create("inner", outer->transform());
    inner->transform()->SetLocalPosition({150, 0, 0});
    inner->transform()->SetSize({200, 400});
    inner->AddComponent<RectMask>();
    auto* tile = Panel("tile", inner->transform(), {-150, 0}, {800, 100});
    ButtonOn(tile, "tile");
    struct Case {
        float x;
        bool masked;
        const char* expected;
    };
    // The tile's centre is at 150 - 150 = 0 in the world. It shows where both masks overlap, x
    // 50..200, or 50..250 with the outer one off. So 25 fails the inner mask either way, while 225
    // fails the outer one alone and changes with it.
    const Case cases[] = {{100, true, "tile"}, {190, true, "tile"}, {25, true, "back"},
                          {225, true, "back"}, {-300, true, "back"}, {-300, false, "back"},
                          {225, false, "tile"}, {25, false, "back"}};
    for (const Case& c : cases) {
        outerMask->SetEnabled(c.masked);
        TapRouter::TapAt({c.x, 0});
        EXPECT_EQ(taps.back(), c.expected) << c.x << (c.masked ? " masked" : " unmasked");
        EXPECT_EQ(RectMask::IsInsideClips(tile, {c.x, 0}), std::string(c.expected) == "tile") << c.x;
    }
    // A mask clips what lies below it, not its own widget.
    outerMask->SetEnabled(true);
    outer->GetComponent<Image>()->SetRaycastTarget(true);
    // At -150 the tile is clipped away by the inner mask, so the outer image beneath it is hit.
    EXPECT_EQ(TapRouter::TapAt({-150, 0}).hit, outer);
    // Asks about the masks above the widget, not about its rectangle: x = 1000 is far outside the
    // panel, yet no mask above it cuts the point off. A null object counts as clipped.
    EXPECT_TRUE(RectMask::IsInsideClips(outer, {1000, 0}));
    EXPECT_FALSE(RectMask::IsInsideClips(nullptr, {0, 0}));
}

// Destroy merely marks the object, so the listener can carry on and record its tap. The second tap
// already passes the marked button by, which keeps the count at 1.
TEST_F(TapRoutingTest, TapThatDestroysItsOwnButtonIsSafe) {
    auto* o = Panel("once", canvas->transform());
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener([&] {
        Object::Destroy(o);
        taps.push_back("tap");
    });
    TapRouter::TapObject(o);
    TapRouter::TapObject(o);  // destroy pending: it no longer takes taps
    // The tick carries out the pending destroy. The canvas has no image of its own, so nothing is
    // left to hit.
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(TapRouter::TapAt({0, 0}).hit, nullptr);
    EXPECT_EQ(taps.size(), 1u);
}

} // namespace
