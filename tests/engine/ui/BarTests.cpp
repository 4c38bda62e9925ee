/*
 * Checks where a Bar puts its handle for a given size, value and direction. The fixture makes a
 * 200 x 40 bar with a child handle and registers it through SetHandleRect; after that the tests
 * change the bar and read the handle's rectangle back without running a frame. Size is the share
 * of the bar that the handle covers, and value slides it over the length that is left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Bar.h"

using namespace engine;

namespace {

// The handle's rectangle in the bar's local frame: bottom-left corner and size.
struct Rect {
    Vec2 min{};
    Vec2 size{};
};

Rect HandleRect(const Transform* handle) { return {handle->localPosition().xy() + handle->RectMin(), handle->size()}; }

void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

class BarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* o = GameObject::Create("Bar");
        o->transform()->SetSize({200, 40});
        bar = o->AddComponent<Bar>();
        handle = GameObject::Create("Handle", o->transform())->transform();
        bar->SetHandleRect(handle);
    }

    Engine engine;
    Bar* bar = nullptr;
    Transform* handle = nullptr;
};

TEST_F(BarTest, SizeAndValueAreClamped) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {-0.5f, 0.f}, {7.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    // NaN fails every ordered comparison, so a clamp built from plain less-than tests could let it
    // through; the bar must turn it into 0.
    for (const auto& c : cases) {
        bar->SetSize(c.in);
        EXPECT_EQ(bar->size(), c.out) << c.in;
        bar->SetValue(c.in);
        EXPECT_EQ(bar->value(), c.out) << c.in;
    }
}

TEST_F(BarTest, HandleCoversItsShareFromTheStartEdge) {
    using D = Bar::Direction;
    struct Case {
        D direction;
        float size;
        Rect rect;  // the bar's rectangle runs from (-100, -20) to (100, 20)
    };
    // The start edge follows the direction: right to left at size 0.5 covers x from 0 to 100, and
    // top to bottom covers y from 0 to 20. No row sets a value, so the handle rests against the
    // start edge.
    const Case cases[] = {
        {D::LeftToRight, 0.f, {{-100, -20}, {0, 40}}},   {D::LeftToRight, 0.5f, {{-100, -20}, {100, 40}}},
        {D::LeftToRight, 1.f, {{-100, -20}, {200, 40}}}, {D::RightToLeft, 0.f, {{100, -20}, {0, 40}}},
        {D::RightToLeft, 0.5f, {{0, -20}, {100, 40}}},   {D::RightToLeft, 1.f, {{-100, -20}, {200, 40}}},
        {D::BottomToTop, 0.f, {{-100, -20}, {200, 0}}},  {D::BottomToTop, 0.5f, {{-100, -20}, {200, 20}}},
        {D::BottomToTop, 1.f, {{-100, -20}, {200, 40}}}, {D::TopToBottom, 0.f, {{-100, 20}, {200, 0}}},
        {D::TopToBottom, 0.5f, {{-100, 0}, {200, 20}}},  {D::TopToBottom, 1.f, {{-100, -20}, {200, 40}}},
    };
    EXPECT_EQ(bar->direction(), D::LeftToRight);
    for (const Case& c : cases) {
        bar->SetDirection(c.direction);
        bar->SetSize(c.size);
        ExpectRect(HandleRect(handle), c.rect, std::to_string(static_cast<int>(c.direction)) + " size " + std::to_string(c.size));
    }
}

TEST_F(BarTest, AResizedBarKeepsTheHandlesShare) {
    bar->SetSize(0.5f);
    bar->transform()->SetSize({400, 60});
    ExpectRect(HandleRect(handle), {{-200, -30}, {200, 60}}, "left to right");
    // A pivot at the bar's left edge moves the rectangle, and the handle with it.
    bar->transform()->SetPivot({0.f, 0.5f});
    ExpectRect(HandleRect(handle), {{0, -30}, {200, 60}}, "pivot at the left edge");
    bar->SetDirection(Bar::Direction::BottomToTop);
    bar->SetSize(0.25f);
    bar->transform()->SetSize({60, 400});
    // A quarter of 400 is 100 along the bar. The pivot is still at the left edge, so x starts at 0
    // while y starts at -200.
    ExpectRect(HandleRect(handle), {{0, -200}, {60, 100}}, "bottom to top");
}

TEST_F(BarTest, ValueSlidesTheHandleAlongTheFreeLength) {
    bar->SetSize(0.25f);
    // The handle is 50 long, which leaves 150 free: its left edge is -100 + value * 150, so 0.5
    // gives -25 and 1 gives 50.
    const struct {
        float value;
        float left;
    } cases[] = {{0.f, -100}, {0.5f, -25}, {1.f, 50}};
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        ExpectRect(HandleRect(handle), {{c.left, -20}, {50, 40}}, "value " + std::to_string(c.value));
    }
    bar->SetDirection(Bar::Direction::RightToLeft);
    bar->SetValue(0.f);
    ExpectRect(HandleRect(handle), {{50, -20}, {50, 40}}, "right to left, value 0");
}

TEST_F(BarTest, HandleOffsetsInsetItAndAreKept) {
    bar->SetSize(0.5f);
    handle->SetOffsets({4, 4}, {-4, -4});
    // The share is 100 x 40 and the offsets take 4 off each side, leaving 92 x 32.
    ExpectRect(HandleRect(handle), {{-96, -16}, {92, 32}}, "inset");
    bar->SetSize(1.f);
    ExpectRect(HandleRect(handle), {{-96, -16}, {192, 32}}, "inset, full");
    EXPECT_EQ(bar->handleRect(), handle);
    Object::Destroy(handle->gameObject());
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(bar->handleRect(), nullptr);
    bar->SetSize(0.3f);  // no handle: nothing to place
    EXPECT_FLOAT_EQ(bar->size(), 0.3f);
}

} // namespace
