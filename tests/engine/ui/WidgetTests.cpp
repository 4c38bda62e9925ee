/*
 * Checks the engine's camera mapping and its image, text and animator components. The conversion
 * table calls static camera functions on plain numbers; the other tests keep an Engine alive while
 * they use objects made through GameObject::Create. The animator tests share a fixture with one
 * clip for true and one for false, and advance time by hand, so the expected scale follows from
 * the number of frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// World units have their origin at the centre of a 1080 by 1920 canvas with y upwards; pixels
// start at the top left with y downwards. One uniform scale fits the canvas into the window. For
// 1920 by 1080 it is 1080 / 1920 = 0.5625, so a bar is (1920 - 607.5) / 2 = 656.25 pixels wide and
// pixel x 100 maps to (100 - 960) / 0.5625 = -1528.8889.
TEST(CameraTest, LetterboxedConversionTable) {
    struct Case {
        Vec2 window;
        Vec2 pixel;
        Vec2 world;
        bool inside;
    };
    const Case cases[] = {
        {{1080, 1920}, {0, 0}, {-540, 960}, true},
        {{1080, 1920}, {540, 960}, {0, 0}, true},
        {{1080, 1920}, {1080, 1920}, {540, -960}, true},
        {{720, 1280}, {360, 640}, {0, 0}, true},
        {{720, 1280}, {0, 0}, {-540, 960}, true},
        {{720, 1280}, {720, 1280}, {540, -960}, true},
        // Landscape: the canvas is 607.5 pixels wide in the middle, bars left and right.
        {{1920, 1080}, {960, 540}, {0, 0}, true},
        {{1920, 1080}, {656.25f, 0}, {-540, 960}, true},
        {{1920, 1080}, {1263.75f, 1080}, {540, -960}, true},
        {{1920, 1080}, {100, 540}, {-1528.8889f, 0}, false},
        // A tall phone: bars above and below.
        {{1080, 2400}, {540, 100}, {0, 1100}, false},
        {{1080, 2400}, {540, 240}, {0, 960}, true},
    };
    for (const Case& c : cases) {
        const Vec2 w = Camera::ScreenToWorld(c.window, c.pixel);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f) << c.window.x << "x" << c.window.y << " " << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-3f) << c.window.x << "x" << c.window.y << " " << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(Camera::IsInsideCanvas(w), c.inside);
        // The way back is checked for the outside points too, so neither direction may clamp to
        // the canvas.
        const Vec2 p = Camera::WorldToScreen(c.window, c.world);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
    }
    const Camera::Viewport v = Camera::CanvasViewport({1920, 1080});
    EXPECT_FLOAT_EQ(v.x, 656.25f);
    EXPECT_FLOAT_EQ(v.y, 0.f);
    EXPECT_FLOAT_EQ(v.width, 607.5f);
    EXPECT_FLOAT_EQ(v.height, 1080.f);
    // A window with no area is treated as the reference window rather than dividing by zero.
    EXPECT_EQ(Camera::ScreenToWorld({0, 0}, {540, 960}), (Vec2{0, 0}));
}

TEST(CameraTest, CurrentWindowSizeComesFromTheMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::CurrentWindowSize(), (Vec2{1080, 1920}));
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetWindowSize({720, 1280});
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::CurrentWindowSize(), (Vec2{720, 1280}));
}

// NaN fails every ordered comparison, so a plain limit check can let it through; here it has to
// end as 0.
TEST(ImageTest, FillAmountIsClamped) {
    Engine engine;
    auto* image = GameObject::Create("bar")->AddComponent<Image>();
    const struct {
        float in;
        float out;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {1.5f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << c.in;
    }
}

// The sprite is scaled by the smaller of 400 / 200 and 400 / 100, which is 2, giving 400 by 200;
// centred on the origin, its lower corner is (-200, -100).
TEST(ImageTest, PreserveAspectCentresTheSpriteInItsRectangle) {
    Engine engine;
    auto* o = GameObject::Create("picture");
    o->transform()->SetSize({400, 400});
    auto* image = o->AddComponent<Image>(std::make_shared<Sprite>("wide", Vec2{200, 100}));
    EXPECT_EQ(image->DrawRect().size, (Vec2{400, 400}));
    image->SetPreserveAspect(true);
    const auto rect = image->DrawRect();
    EXPECT_EQ(rect.min, (Vec2{-200, -100}));
    EXPECT_EQ(rect.size, (Vec2{400, 200}));
    image->SetNativeSize();
    EXPECT_EQ(o->transform()->size(), (Vec2{200, 100}));
}

TEST(TextTest, CapitalsAreAStyleNotAChangeOfTheText) {
    Engine engine;
    auto* text = GameObject::Create("letter")->AddComponent<Text>(u"Кот");
    EXPECT_FALSE(text->raycastTarget());
    EXPECT_EQ(text->DisplayText(), u"Кот");
    text->SetUpperCase(true);
    EXPECT_EQ(text->DisplayText(), u"КОТ");
    EXPECT_EQ(text->text(), u"Кот");
}

// Full Unicode upper-casing turns ß into SS, which would lengthen the word; the single capital
// keeps Fußball at seven letters and a one-letter tile at one.
TEST(TextTest, SharpSIsDrawnAsItsCapitalOnlyInCapitals) {
    Engine engine;
    auto* text = GameObject::Create("letter")->AddComponent<Text>(u"Fußball");
    EXPECT_EQ(text->DisplayText(), u"Fußball");
    text->SetUpperCase(true);
    EXPECT_EQ(text->DisplayText(), u"FUẞBALL");
    // The word stays as written, so the answer still matches it.
    EXPECT_EQ(text->text(), u"Fußball");
    auto* tile = GameObject::Create("tile")->AddComponent<Text>(u"ß");
    tile->SetUpperCase(true);
    EXPECT_EQ(tile->DisplayText(), u"ẞ");
}

// Holds one object whose scale shows the running clip: true swings between 1 and 1.2 without end,
// 0.3 s each way, and false returns to 1 in 0.1 s. The engine is a member, so it exists before
// SetUp creates objects.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        animated = GameObject::Create("switch");
        animator = animated->AddComponent<Animator>();
        animator->AddClip("IsOn", true, [](GameObject* o) {
            return Tweens::DOScale(o->transform(), 1.2f, 0.3f)->SetLoops(-1, LoopType::Yoyo);
        });
        animator->AddClip("IsOn", false, [](GameObject* o) { return Tweens::DOScale(o->transform(), 1.f, 0.1f); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    float Scale() const { return animated->transform()->localScale().x; }

    Engine engine;
    GameObject* animated = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolStartsItsClipAndAChangeStopsIt) {
    EXPECT_FALSE(animator->GetBool("IsOn"));
    animator->SetBool("IsOn", false);  // already false: nothing starts
    EXPECT_EQ(animator->RunningClip("IsOn"), nullptr);

    animator->SetBool("IsOn", true);
    EXPECT_TRUE(animator->GetBool("IsOn"));
    const TweenPtr pulse = animator->RunningClip("IsOn");
    ASSERT_NE(pulse, nullptr);
    Frames(18);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    animator->SetBool("IsOn", true);  // same value: the pulse runs on
    EXPECT_EQ(animator->RunningClip("IsOn"), pulse);
    Frames(60);
    EXPECT_TRUE(pulse->IsPlaying());

    Frames(9);
    // By now 87 frames, or 1.45 s, have run and the pulse is inside its fifth 0.3 s leg, so the
    // false clip has to take over in mid-swing.
    animator->SetBool("IsOn", false);
    EXPECT_FALSE(pulse->IsActive());
    Frames(6);
    EXPECT_EQ(Scale(), 1.f);
}

// Switching off kills the tween where it stands, so the scale freezes instead of returning to 1.
// Switching on builds a new tween for the current value, which is why the pointer differs.
TEST_F(AnimatorTest, SwitchedOffStopsTheClipAndSwitchedOnStartsTheCurrentOne) {
    animator->SetBool("IsOn", true);
    const TweenPtr pulse = animator->RunningClip("IsOn");
    Frames(5);
    animator->SetEnabled(false);
    EXPECT_FALSE(pulse->IsActive());
    const float held = Scale();
    Frames(10);
    EXPECT_EQ(Scale(), held);
    animator->SetEnabled(true);
    ASSERT_NE(animator->RunningClip("IsOn"), nullptr);
    EXPECT_NE(animator->RunningClip("IsOn"), pulse);
    EXPECT_TRUE(animator->RunningClip("IsOn")->IsPlaying());
}

// Adding a clip lists its parameter with the default false; setting a value lists it even when it
// has no clip.
TEST_F(AnimatorTest, ParametersListThoseWithClipsAndThoseSet) {
    using Parameters = std::map<std::string, bool>;
    EXPECT_EQ(animator->Parameters(), (Parameters{{"IsOn", false}}));
    animator->SetBool("IsOn", true);
    animator->SetBool("Shown", false);
    EXPECT_EQ(animator->Parameters(), (Parameters{{"IsOn", true}, {"Shown", false}}));
}

// On an inactive object the value is kept but nothing runs; activation starts the clip from its
// beginning, so the peak comes 18 frames later.
TEST_F(AnimatorTest, ValueSetWhileInactiveStartsItsClipOnActivation) {
    animated->SetActive(false);
    animator->SetBool("IsOn", true);
    EXPECT_EQ(animator->RunningClip("IsOn"), nullptr);
    animated->SetActive(true);
    ASSERT_NE(animator->RunningClip("IsOn"), nullptr);
    Frames(18);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
}

} // namespace
