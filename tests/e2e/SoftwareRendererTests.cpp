/*
 * Draws small scenes through the software renderer and checks single pixels of the result against
 * expected colours. The fixture builds a canvas with a plain background, and a test adds widgets
 * to it, calls Draw and reads the copied pixels through At or AtCanvas. Draw ticks the engine
 * before it renders, so changes made to objects are in the scene when the pixels are taken. The
 * frame, and with it the renderer's counters and ready-made copies, lives on between draws of one
 * size, which the upload and copy tests rely on. The log is cleared before a test, so error lines
 * can be counted from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Channels are 0..255 but held as int, so gtest prints them as numbers rather than characters when
// a comparison fails.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A scene drawn at the reference size, so one pixel is one canvas unit: the pixel of canvas point
// (x, y) is (540 + x, 960 - y).
class RendererTest : public ::testing::Test {
protected:
    // The default output equals the canvas size set in SetUp. The 540 and 960 in AtCanvas are
    // halves of these numbers, so the three must change together.
    static constexpr int kW = 1080;
    static constexpr int kH = 1920;

    // Echo is off to keep expected errors out of the test output, and the log is emptied because
    // two tests count the lines that name a path. The canvas carries the background image itself,
    // so widgets added as its children are drawn over it.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        auto* background = canvas->AddComponent<Image>();
        background->SetColor(Color::Hex(0x204060));
    }

    // The position is local to the parent, or to the canvas when no parent is given, and marks the
    // widget's centre. Creation order matters to the caller: a widget added later under the same
    // parent lies on top.
    Image* AddImage(const std::string& name, Vec2 at, Vec2 size, Color color, Transform* parent = nullptr) {
        auto* o = GameObject::Create(name, parent ? parent : canvas->transform());
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        o->transform()->SetSize(size);
        auto* image = o->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // Returns void because ASSERT_TRUE leaves the function with a bare return. A new frame is made
    // when the size differs from the last one; recreating it on each call would reset the
    // renderer's counters and hide whether a second draw reuses anything.
    void Draw(int w = kW, int h = kH) {
        engine.Tick(1.0 / 60.0);
        if (!frame || frame->width() != w || frame->height() != h) frame = std::make_unique<sdl::SoftwareFrame>(w, h);
        ASSERT_TRUE(frame->ok());
        frame->Draw(engine);
        pixels = frame->Pixels();
    }

    // Four bytes per pixel, rows from the top with no padding: in a 1080 wide bitmap, pixel (2, 1)
    // starts at byte (1080 + 2) * 4 = 4328. There is no range check, so the point must lie inside
    // the bitmap.
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4;
        return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2], pixels.rgba[i + 3]};
    }
    // Meaningful after a Draw at the default size, where canvas and pixel units agree. Canvas y
    // grows upwards and rows grow downwards: (50, 100) reads column 590, row 860.
    Rgba AtCanvas(float x, float y) const {
        return At(static_cast<int>(std::floor(540.f + x)), static_cast<int>(std::floor(960.f - y)));
    }
    // Alpha is not compared. The tolerance is per channel and in steps of 255, leaving room for
    // rounding in blending and scaling: a red of 224 accepts 218 to 230.
    static bool Near(Rgba p, Color c, int tolerance = 6) {
        return std::abs(p.r - static_cast<int>(std::lround(c.r * 255))) <= tolerance &&
               std::abs(p.g - static_cast<int>(std::lround(c.g * 255))) <= tolerance &&
               std::abs(p.b - static_cast<int>(std::lround(c.b * 255))) <= tolerance;
    }

    // Declared before the frame, so it is destroyed after the frame that draws it.
    Engine engine;
    GameObject* canvas = nullptr;
    std::unique_ptr<sdl::SoftwareFrame> frame;
    // Holds the last picture drawn. The next Draw replaces it, so a test that compares two
    // pictures must copy the first.
    Bitmap pixels;
    // The three colours lie far further apart than the tolerances used: background is 32, 64, 96,
    // red 224, 48, 48 and green 48, 192, 80.
    const Color kBackground = Color::Hex(0x204060);
    const Color kRed = Color::Hex(0xE03030);
    const Color kGreen = Color::Hex(0x30C050);
};

TEST_F(RendererTest, CanvasIsLetterboxedIntoAWideOutput) {
    Draw(1000, 1000);
    // 1080 x 1920 fits a 1000 x 1000 output at 0.52: 562.5 pixels wide, centred.
    EXPECT_TRUE(Near(At(500, 500), kBackground));
    // The canvas covers columns 218.75 to 781.25, so 230 is just inside its left edge, while 200
    // and 800 fall in the bars on either side.
    EXPECT_TRUE(Near(At(230, 500), kBackground));
    EXPECT_TRUE(Near(At(200, 500), sdl::SceneRenderer::kBarColor));
    EXPECT_TRUE(Near(At(800, 500), sdl::SceneRenderer::kBarColor));
}

TEST_F(RendererTest, NothingIsDrawnIntoTheBars) {
    // A panel far wider than the canvas stops at the canvas's edge.
    AddImage("Wide", {0, 0}, {4000, 200}, kRed);
    // At this scale the 4000 unit panel would be about 2083 pixels wide and cover the whole output
    // row if the canvas edge did not stop it.
    Draw(1000, 1000);
    EXPECT_TRUE(Near(At(500, 500), kRed));
    EXPECT_TRUE(Near(At(100, 500), sdl::SceneRenderer::kBarColor));
}

TEST_F(RendererTest, LaterSiblingsAndChildrenLieOnTop) {
    // Under spans -150..150 both ways, Over covers x 0..100 and Child x -130..-70. The point (-50,
    // 100) is inside Under and clear of the other two, so it shows that Under itself was drawn.
    Image* under = AddImage("Under", {0, 0}, {300, 300}, kRed);
    AddImage("Over", {50, 0}, {100, 100}, kGreen);
    AddImage("Child", {-100, 0}, {60, 60}, kGreen, under->transform());
    Draw();
    EXPECT_TRUE(Near(AtCanvas(50, 0), kGreen));
    EXPECT_TRUE(Near(AtCanvas(-100, 0), kGreen));
    EXPECT_TRUE(Near(AtCanvas(-50, 100), kRed));
}

// Three ways to be invisible: an inactive object, a disabled widget on an active object, and a
// fully transparent colour. Each stands at its own place, so a failure points at one of them.
TEST_F(RendererTest, InactiveObjectsAndDisabledWidgetsDrawNothing) {
    Image* hidden = AddImage("Hidden", {-200, 0}, {100, 100}, kRed);
    hidden->gameObject()->SetActive(false);
    Image* off = AddImage("Off", {200, 0}, {100, 100}, kRed);
    off->SetEnabled(false);
    AddImage("Clear", {0, 300}, {100, 100}, Color::Clear());
    Draw();
    EXPECT_TRUE(Near(AtCanvas(-200, 0), kBackground));
    EXPECT_TRUE(Near(AtCanvas(200, 0), kBackground));
    EXPECT_TRUE(Near(AtCanvas(0, 300), kBackground));
}

TEST_F(RendererTest, TintMultipliesTheColour) {
    // White times the tint gives the tint itself, so pure red is expected; any green or blue left
    // over means the tint was not multiplied in.
    Image* image = AddImage("Tinted", {0, 0}, {200, 200}, Color::White());
    image->SetTint({1.f, 0.f, 0.f, 1.f});
    Draw();
    EXPECT_TRUE(Near(AtCanvas(0, 0), Color::Red()));
}

TEST_F(RendererTest, RoundedCornersAndOutline) {
    // The panel spans -200..200. With radius 100 the top left arc is centred on (-100, 100), and
    // the point (-195, 195) lies about 134 from it, so it is cut away. The outline runs inwards
    // from the edge over 190..200: 195 is green and 180 is fill again.
    Image* panel = AddImage("Panel", {0, 0}, {400, 400}, kRed);
    panel->SetCornerRadius(100);
    panel->SetOutline(10, kGreen);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(0, 0), kRed));
    // The very corner is cut away; the middle of each edge carries the outline.
    EXPECT_TRUE(Near(AtCanvas(-195, 195), kBackground));
    EXPECT_TRUE(Near(AtCanvas(0, 195), kGreen));
    EXPECT_TRUE(Near(AtCanvas(-195, 0), kGreen));
    EXPECT_TRUE(Near(AtCanvas(0, 180), kRed));
}

TEST_F(RendererTest, ShadowDarkensBelowThePanel) {
    Image* panel = AddImage("Panel", {0, 0}, {300, 300}, Color::White());
    panel->SetCornerRadius(24);
    Image::Shadow shadow;
    shadow.enabled = true;
    shadow.offset = {0, -20};
    shadow.softness = 16;
    shadow.color = {0, 0, 0, 0.8f};
    panel->SetShadow(shadow);
    Draw();
    // The panel ends at y -150 and the shadow, moved 20 down, at -170 before softening, so -160 is
    // outside the panel and under the shadow. Blue must fall from 96 to below about 76; the full
    // shadow would leave about 19.
    const Rgba below = AtCanvas(0, -160);
    EXPECT_LT(below.b, static_cast<int>(kBackground.b * 255) - 20);
    EXPECT_TRUE(Near(AtCanvas(0, 0), Color::White()));
}

// Half of a 200 unit bar is filled, so the sample 50 units from the centre on the origin's side is
// red and its mirror image is background. Origin 0 is left or bottom, origin 1 right or top.
TEST_F(RendererTest, FillAmountShowsAShare) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Vec2 shown;
        Vec2 hidden;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {-50, 0}, {50, 0}},
        {Image::FillMethod::Horizontal, 1, {50, 0}, {-50, 0}},
        {Image::FillMethod::Vertical, 0, {0, -50}, {0, 50}},
        {Image::FillMethod::Vertical, 1, {0, 50}, {0, -50}},
    };
    for (const Case& c : cases) {
        Image* bar = AddImage("Bar", {0, 0}, {200, 200}, kRed);
        bar->SetType(Image::Type::Filled);
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(0.5f);
        Draw();
        EXPECT_TRUE(Near(AtCanvas(c.shown.x, c.shown.y), kRed)) << "origin " << c.origin;
        EXPECT_TRUE(Near(AtCanvas(c.hidden.x, c.hidden.y), kBackground)) << "origin " << c.origin;
        // The next bar takes the same place. Were this one left, its filled half would show
        // through just where the next case expects background.
        Object::Destroy(bar->gameObject());
    }
}

// A quarter turn from the top covers the top right quadrant. A sweep the other way would light
// (-50, 50), and a clockwise one starting at the right would light (50, -50), so both are checked
// to be empty.
TEST_F(RendererTest, RadialFillSweepsClockwiseFromTheTop) {
    Image* dial = AddImage("Dial", {0, 0}, {200, 200}, kRed);
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillOrigin(2);
    dial->SetFillAmount(0.25f);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(50, 50), kRed));
    EXPECT_TRUE(Near(AtCanvas(-50, 50), kBackground));
    EXPECT_TRUE(Near(AtCanvas(50, -50), kBackground));
}

TEST_F(RendererTest, SpritePixelsAreUploadedAgainOnlyWhenChanged) {
    // The bitmap stays shared with the sprite, which lets the test change its pixels in place
    // later on. The two texels have the values of kRed and kGreen, and the image is white so that
    // it leaves them as they are.
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = 2;
    bitmap->height = 1;
    // Left red, right green.
    bitmap->rgba = {224, 48, 48, 255, 48, 192, 80, 255};
    auto sprite = Sprite::FromBitmap("two", bitmap);
    Image* image = AddImage("Sprite", {0, 0}, {400, 200}, Color::White());
    image->SetSprite(sprite);
    Draw();
    // Two texels are stretched over 400 units, so the samples lie near the outer edges, away from
    // the seam at 0 where scaling may mix them.
    EXPECT_TRUE(Near(AtCanvas(-150, 0), kRed, 12));
    EXPECT_TRUE(Near(AtCanvas(150, 0), kGreen, 12));
    // This counter runs on from frame to frame, so it is compared with an earlier reading and not
    // with a fixed number.
    const uint64_t uploads = frame->renderer()->stats().spriteUploads;
    Draw();
    EXPECT_EQ(frame->renderer()->stats().spriteUploads, uploads);

    bitmap->rgba = {48, 192, 80, 255, 48, 192, 80, 255};
    // Changing the bytes in place leaves the pointer and the size the same. MarkChanged is what
    // tells the renderer to upload again, and it must cost exactly one upload.
    sprite->MarkChanged();
    Draw();
    EXPECT_EQ(frame->renderer()->stats().spriteUploads, uploads + 1);
    EXPECT_TRUE(Near(AtCanvas(-150, 0), kGreen, 12));
}

TEST_F(RendererTest, SpriteWithoutPixelsDrawsNothingAndSaysSoOnce) {
    Image* image = AddImage("Empty", {0, 0}, {200, 200}, kRed);
    // The sprite has a name and a size but no bitmap. The image is red so that falling back to a
    // plain rectangle would be seen.
    image->SetSprite(std::make_shared<Sprite>("Images/nothing", Vec2{64, 64}));
    Draw();
    // The second draw is what tests "once": a message written per frame would give two lines.
    Draw();
    EXPECT_TRUE(Near(AtCanvas(0, 0), kBackground));
    int lines = 0;
    for (const auto& line : Log::ErrorLines()) lines += line.find("Images/nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RendererTest, ReadyMadeCopiesLookLikeTheFirstFrame) {
    // Tinted, scaled, faded and rounded widgets: the first frame tints and scales on the fly, later
    // frames blit copies made for the look.
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = bitmap->height = 64;
    // Red grows by 4 per column and green by 4 per row, up to 252, so a copy that is shifted,
    // flipped or scaled differently changes many channels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            bitmap->rgba.insert(bitmap->rgba.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, 255});
    Image* picture = AddImage("Picture", {0, 300}, {700, 700}, Color::Hex(0xFFE0C0));
    picture->SetSprite(Sprite::FromBitmap("gradient", bitmap));
    Image* panel = AddImage("Panel", {0, -400}, {600, 200}, {0.9f, 0.4f, 0.2f, 0.7f});
    panel->SetCornerRadius(24);
    auto* o = GameObject::Create("Label", panel->transform());
    o->transform()->SetSize({600, 200});
    o->AddComponent<Text>(u"Подсказка")->SetColor({1, 1, 1, 0.8f});

    Draw(720, 1280);
    // A copy, since the next Draw overwrites pixels.
    const Bitmap first = pixels;
    EXPECT_GT(frame->renderer()->stats().modulated, 0);
    Draw(720, 1280);
    // The counter is read after a third draw, when the copies must be in use. It counts one
    // frame's work and does not add up, otherwise it could not return to 0.
    Draw(720, 1280);
    EXPECT_EQ(frame->renderer()->stats().modulated, 0);
    ASSERT_EQ(first.rgba.size(), pixels.rgba.size());
    size_t off = 0;
    // The bytes are widened to int before the subtraction, so the difference may be negative and
    // abs works. Up to one channel in 200 may differ by more than 12: 720 * 1280 * 4 = 3686400
    // channels allow fewer than 18432.
    for (size_t i = 0; i < first.rgba.size(); ++i) off += std::abs(first.rgba[i] - pixels.rgba[i]) > 12;
    EXPECT_LT(off, first.rgba.size() / 200) << "channels that differ";
}

TEST_F(RendererTest, RotatedPanelTurnsAboutItsCentre) {
    // Unturned, the bar spans x -200..200 and y -20..20. After 90 degrees these swap, so (0, 150)
    // becomes red and (150, 0) is bare.
    Image* bar = AddImage("Bar", {0, 0}, {400, 40}, kRed);
    bar->transform()->SetLocalRotationZ(90);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(0, 150), kRed));
    EXPECT_TRUE(Near(AtCanvas(150, 0), kBackground));
}

TEST_F(RendererTest, TextIsDrawnInItsColourInsideItsRectangle) {
    auto* o = GameObject::Create("Label", canvas->transform());
    o->transform()->SetSize({600, 120});
    auto* text = o->AddComponent<Text>(u"ЖУК bug");
    text->SetFontSize(80);
    text->SetColor(Color::White());
    Draw();
    int lit = 0, outside = 0;
    // Every second pixel of the 600 x 120 rectangle is sampled, 18000 in all. The background's red
    // is 32, so a red above 200 can only come from the white glyphs. The row at y 100 lies 40
    // units above the rectangle and must stay dark.
    for (int y = -60; y < 60; y += 2)
        for (int x = -300; x < 300; x += 2) lit += AtCanvas(static_cast<float>(x), static_cast<float>(y)).r > 200;
    for (int x = -300; x < 300; x += 2) outside += AtCanvas(static_cast<float>(x), 100).r > 200;
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, MissingFontDrawsNoTextAndSaysSoOnce) {
    auto* o = GameObject::Create("Label", canvas->transform());
    o->transform()->SetSize({600, 120});
    o->AddComponent<Text>(u"hello")->SetFontSize(80);
    engine.Tick(1.0 / 60.0);
    // A frame of its own, because Draw would use the default fonts. The engine is ticked by hand
    // above, as Draw would do, and the result goes into pixels so that AtCanvas can read it.
    sdl::SoftwareFrame broken(kW, kH, std::make_unique<sdl::FontSet>("/nonexistent/a.ttf", "/nonexistent/b.ttf"));
    broken.Draw(engine);
    broken.Draw(engine);
    pixels = broken.Pixels();
    EXPECT_TRUE(Near(AtCanvas(0, 0), kBackground));
    int lines = 0;
    for (const auto& line : Log::ErrorLines()) lines += line.find("/nonexistent/a.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Letter tiles draw "ß" in capitals as "ẞ"; both of the game's fonts must have that glyph.
TEST(GameFontsTest, BothFontsHoldTheCapitalSharpS) {
    sdl::FontSet fonts;
    for (const bool bold : {false, true}) {
        TTF_Font* font = fonts.Get(80, bold);
        ASSERT_NE(font, nullptr) << (bold ? "bold" : "regular");
        // 0x1E9E is the code point of the capital sharp s. The 32-bit call takes the code point as
        // it is.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x1E9E)) << (bold ? "bold" : "regular");
    }
}

TEST_F(RendererTest, CoverShowsThePictureOnlyThroughOpenMasks) {
    Image* picture = AddImage("Picture", {0, 0}, {400, 400}, kGreen);
    (void)picture;
    // Created after the picture, so the cover lies over it and hides it completely until a mask
    // opens.
    auto* coverObject = GameObject::Create("Cover", canvas->transform());
    coverObject->transform()->SetSize({400, 400});
    auto* cover = coverObject->AddComponent<InvertedMaskImage>();
    cover->SetColor(kRed);
    auto* masks = GameObject::Create("Masks", canvas->transform());
    masks->transform()->SetSize({400, 400});
    cover->SetMaskContainer(masks);
    auto* maskObject = GameObject::Create("Mask0", masks->transform());
    maskObject->transform()->SetSize({100, 100});
    maskObject->transform()->SetLocalPosition({100, 100, 0});
    auto* mask = maskObject->AddComponent<CircleMask>();
    // A disabled mask counts as closed, so the first draw must show the cover even at the mask's
    // centre.
    mask->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(100, 100), kRed));

    // The open circle has radius 50 about (100, 100). The point (145, 145) lies about 64 from that
    // centre, outside the circle but inside the 100 unit square, so a square hole would be
    // noticed.
    mask->SetEnabled(true);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(100, 100), kGreen));
    // Outside the circle but inside its square, the cover stays.
    EXPECT_TRUE(Near(AtCanvas(145, 145), kRed));
    EXPECT_TRUE(Near(AtCanvas(-100, -100), kRed));
}

TEST_F(RendererTest, ClippedChildrenShowOnlyInsideTheirMasks) {
    const Color kPanel = Color::Hex(0x101010);
    // The viewport spans x and y -200..200.
    Image* viewport = AddImage("Viewport", {0, 0}, {400, 400}, kPanel);
    viewport->gameObject()->AddComponent<RectMask>();
    // Row and Rounded are both 800 wide and reach 200 units past the viewport on each side.
    // Rounded checks that a shape with corners is clipped as a plain rectangle is.
    AddImage("Row", {0, 0}, {800, 100}, kRed, viewport->transform());
    Image* rounded = AddImage("Rounded", {0, -120}, {800, 60}, kRed, viewport->transform());
    rounded->SetCornerRadius(24);
    // A nested mask spanning x 50..250 narrows it further.
    auto* inner = GameObject::Create("Inner", viewport->transform());
    inner->transform()->SetLocalPosition({150, 0, 0});
    inner->transform()->SetSize({200, 400});
    inner->AddComponent<RectMask>();
    // Local x -150 under a parent at 150 puts the centre at canvas x 0, so the bar spans
    // -400..400. Both masks apply, which leaves their overlap, x 50..200.
    AddImage("Deep", {-150, 120}, {800, 60}, kGreen, inner->transform());
    // Drawn after the viewport: not clipped.
    AddImage("After", {350, -350}, {100, 100}, kGreen);
    Draw();

    // The samples at -195 and -205 straddle the viewport's left edge. In the nested row, 100 is
    // inside both masks, 25 only inside the viewport and 225 only inside the inner mask, so a
    // renderer that used just one of the masks would fail here.
    EXPECT_TRUE(Near(AtCanvas(150, 0), kRed));
    EXPECT_TRUE(Near(AtCanvas(-195, 0), kRed));
    EXPECT_TRUE(Near(AtCanvas(-205, 0), kBackground));
    EXPECT_TRUE(Near(AtCanvas(300, 0), kBackground));
    EXPECT_TRUE(Near(AtCanvas(150, -120), kRed));
    EXPECT_TRUE(Near(AtCanvas(300, -120), kBackground));
    EXPECT_TRUE(Near(AtCanvas(100, 120), kGreen));
    EXPECT_TRUE(Near(AtCanvas(25, 120), kPanel));
    EXPECT_TRUE(Near(AtCanvas(225, 120), kBackground));
    EXPECT_TRUE(Near(AtCanvas(350, -350), kGreen));

    // Switched off, the mask clips nothing.
    viewport->gameObject()->GetComponent<RectMask>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(AtCanvas(300, 0), kRed));
    // The inner mask is still on: its range now reaches the full 50..250, so 225 turns green while
    // 25 keeps showing the panel.
    EXPECT_TRUE(Near(AtCanvas(225, 120), kGreen));
    EXPECT_TRUE(Near(AtCanvas(25, 120), kPanel));
}

} // namespace

namespace {

// The lit (white) pixels' bounding box in canvas units: left, bottom, right, top.
struct LitBox {
    // Starts inside out, so the first lit pixel sets all four sides. If nothing is lit, the width
    // stays far below zero and the test's check for a positive width fails.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    // The distance between the outermost lit pixels, one less than their count: lit columns 10 to
    // 14 give 4.
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
};

class LargerTextTest : public RendererTest {
protected:
    // The scale is static and shared by all texts, so it must go back to 1 even after a failed
    // assertion, or later tests would draw larger text.
    void TearDown() override { Text::SetScale(1.f); }
    // Wrapping is off so that the text stays on one line and has to shrink, not break, when it is
    // too wide.
    Text* Label(Vec2 size, const std::u16string& s, float fontSize) {
        auto* o = GameObject::Create("Label", canvas->transform());
        o->transform()->SetSize(size);
        auto* text = o->AddComponent<Text>(s);
        text->SetFontSize(fontSize);
        text->SetWrap(false);
        text->SetColor(Color::White());
        return text;
    }
    LitBox Lit() const {
        LitBox box;
        // Covers the full canvas width but 400 units up and down from the centre, more than the
        // tallest rectangle tested needs, so text spilling out of its rectangle is still measured.
        for (int y = -400; y < 400; ++y)
            for (int x = -540; x < 540; ++x)
                if (AtCanvas(static_cast<float>(x), static_cast<float>(y)).r > 200) {
                    box.left = std::min(box.left, static_cast<float>(x));
                    box.right = std::max(box.right, static_cast<float>(x));
                    box.bottom = std::min(box.bottom, static_cast<float>(y));
                    box.top = std::max(box.top, static_cast<float>(y));
                }
        return box;
    }
};

// Larger text grows where its rectangle has room, shrinks back to fit its width where it has not
// (a one-line rectangle lends it the scale's share of height, centred), and never draws smaller
// than unscaled.
TEST_F(LargerTextTest, GrowsWhereThereIsRoomAndStaysInsideItsRectangle) {
    struct Case {
        const char* what;
        Vec2 rect;
    };
    const Case cases[] = {{"room to grow", {900, 300}}, {"a one-line rectangle", {600, 100}}, {"a narrow one", {330, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* label = Label(c.rect, u"Wordsmith", 60.f);
        // The case before left the scale at 1.3, so the plain measurement has to reset it first.
        Text::SetScale(1.f);
        Draw();
        const LitBox plain = Lit();
        ASSERT_GT(plain.Width(), 0.f);
        ASSERT_LE(plain.Width(), c.rect.x);
        Text::SetScale(1.3f);
        Draw();
        const LitBox large = Lit();
        EXPECT_GE(large.Width(), plain.Width());
        EXPECT_GE(large.left, -c.rect.x / 2.f - 1.f);
        EXPECT_LE(large.right, c.rect.x / 2.f + 1.f);
        // Only the 100 unit high rectangle is lent height: 100 * 1.3 / 2 + 1 allows 66 units up
        // and down. The 300 unit ones keep their own limit of 151.
        const float lent = c.rect.y < 120.f ? 1.3f : 1.f;
        EXPECT_GE(large.bottom, -c.rect.y * lent / 2.f - 1.f);
        EXPECT_LE(large.top, c.rect.y * lent / 2.f + 1.f);
        // The two wide rectangles must show real growth; 1.2 instead of 1.3 leaves room for whole
        // pixels and font sizes. The narrow one need only stay no smaller than before.
        if (c.rect.x > 500.f) {
            EXPECT_GT(large.Height(), plain.Height() * 1.2f);
        }
        Object::Destroy(label->gameObject());
    }
}

} // namespace
