/*
 * Checks a cover sheet that turns transparent wherever an active, enabled circular mask lies over
 * it. Masks are children of a container, which the cover finds by its tag unless one is set
 * explicitly. Tests add or change masks, run frames so the cover picks the change up, then probe
 * single pixels through AlphaAt, where 0 is a hole and 255 is plain sheet. The stats counters and
 * the sprite's revision tell whether pixels were redone. The mask's own look and ShapeSprite's
 * badge are tested separately at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/ShapeSprite.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 200 x 200 cover at the canvas centre and an empty mask container over it.
class CoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared static state; clearing it here lets the test that expects no error
        // lines see only its own.
        Log::SetEcho(false);
        Log::Clear();
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        auto* coverObject = GameObject::Create("Cover", canvas->transform());
        coverObject->transform()->SetSize({200, 200});
        cover = coverObject->AddComponent<InvertedMaskImage>();
        container = GameObject::Create("Masks", canvas->transform());
        container->SetTag("ContainerMask");
        container->transform()->SetSize({200, 200});
    }

    CircleMask* AddMask(Vec2 worldCentre, float diameter, bool open = true) {
        auto* o = GameObject::Create("Mask" + std::to_string(container->transform()->childCount()),
                                     container->transform());
        o->transform()->SetSize({diameter, diameter});
        o->transform()->SetPosition({worldCentre.x, worldCentre.y, 0});
        auto* mask = o->AddComponent<CircleMask>();
        mask->SetEnabled(open);
        return mask;
    }

    // The cover pixel that holds a world point.
    int AlphaAt(Vec2 world) const {
        const Bitmap& bitmap = *cover->sprite()->bitmap();
        const Transform* t = cover->transform();
        const Vec2 local = t->InverseTransformPoint(world);
        const Vec2 min = t->RectMin();
        // Scales the offset from the left edge into bitmap pixels. Bitmap rows count down from the
        // top while world y goes up, so y is measured from the top edge. In the plain 200 x 200
        // sheet, (-99.5, 99.5) is pixel (0, 0) and the world origin is pixel (100, 100). Callers
        // must pass a point inside the cover.
        const int x = static_cast<int>(std::floor((local.x - min.x) / t->size().x * static_cast<float>(bitmap.width)));
        const int y = static_cast<int>(
            std::floor((min.y + t->size().y - local.y) / t->size().y * static_cast<float>(bitmap.height)));
        EXPECT_TRUE(x >= 0 && x < bitmap.width && y >= 0 && y < bitmap.height) << "outside the cover";
        return bitmap.rgba[(static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)) * 4 + 3];
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }

    Engine engine;
    GameObject* canvas = nullptr;
    InvertedMaskImage* cover = nullptr;
    GameObject* container = nullptr;
};

TEST_F(CoverTest, PlainSheetIsOpaqueAtTheRectangleSize) {
    // No frame has run yet: the sheet must already be there when it is asked for.
    ASSERT_TRUE(cover->sprite());
    const Bitmap& bitmap = *cover->sprite()->bitmap();
    EXPECT_EQ(bitmap.width, 200);
    EXPECT_EQ(bitmap.height, 200);
    EXPECT_EQ(AlphaAt({0, 0}), 255);
    EXPECT_EQ(AlphaAt({-99.5f, 99.5f}), 255);
    EXPECT_EQ(cover->stats().cuts, 0u);
}

TEST_F(CoverTest, OpenMaskClearsItsCircleWithASoftEdge) {
    AddMask({30, -20}, 100);
    Frames(1);
    EXPECT_EQ(AlphaAt({30, -20}), 0);
    // Well inside the radius of 50, and well outside it.
    EXPECT_EQ(AlphaAt({30 + 45, -20}), 0);
    EXPECT_EQ(AlphaAt({30, -20 + 46}), 0);
    EXPECT_EQ(AlphaAt({30 + 55, -20}), 255);
    EXPECT_EQ(AlphaAt({30 + 37, -20 - 37}), 255); // the circle's bounding-box corner
    EXPECT_EQ(AlphaAt({-90, 90}), 255);
    // A pixel centred on the circle's edge is half cleared.
    const int edge = AlphaAt({30 + 49.5f, -20.f + 7.5f});
    // The probe is about 50.06 from the mask's centre, sqrt(49.5 * 49.5 + 7.5 * 7.5). The accepted
    // range is wide because the exact value depends on how the edge is softened.
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    // Along a ray the alpha only grows outwards.
    int last = -1;
    // The extra 0.5 puts each probe on a pixel centre; the steps run from 10 inside the radius to
    // 10 outside it.
    for (float r = 40.f; r <= 60.f; r += 1.f) {
        const int a = AlphaAt({30 + r + 0.5f, -20.f + 0.5f});
        EXPECT_GE(a, last) << "at r=" << r;
        last = a;
    }
    EXPECT_EQ(cover->stats().cuts, 1u);
}

TEST_F(CoverTest, ClosedAndInactiveMasksLeaveTheCoverWhole) {
    AddMask({0, 0}, 80, false);
    CircleMask* inactive = AddMask({60, 60}, 40);
    inactive->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(AlphaAt({0, 0}), 255);
    EXPECT_EQ(AlphaAt({60, 60}), 255);
    EXPECT_EQ(cover->stats().cuts, 0u);
}

TEST_F(CoverTest, NothingIsRedoneWithoutAChange) {
    CircleMask* first = AddMask({-50, 0}, 60, false);
    CircleMask* second = AddMask({50, 0}, 60, false);
    Frames(1);
    // The first frame has already seen both closed masks, so these readings describe a settled
    // cover that 30 idle frames must not disturb.
    const uint64_t revision = cover->sprite()->revision();
    const auto before = cover->stats();
    Frames(30);
    EXPECT_EQ(cover->sprite()->revision(), revision);
    EXPECT_EQ(cover->stats().rebuilds, before.rebuilds);
    EXPECT_EQ(cover->stats().cuts, before.cuts);

    // Opening one mask cuts that mask only, once, however many frames follow.
    first->SetEnabled(true);
    Frames(10);
    EXPECT_EQ(cover->stats().cuts, before.cuts + 1);
    // Opening a mask only takes alpha away, so it is cut into the existing pixels without a
    // rebuild.
    EXPECT_EQ(cover->stats().rebuilds, before.rebuilds);
    const uint64_t afterFirst = cover->sprite()->revision();
    EXPECT_GT(afterFirst, revision);

    second->SetEnabled(true);
    Frames(10);
    EXPECT_EQ(cover->stats().cuts, before.cuts + 2);
    EXPECT_EQ(cover->stats().rebuilds, before.rebuilds);
    EXPECT_EQ(AlphaAt({-50, 0}), 0);
    EXPECT_EQ(AlphaAt({50, 0}), 0);

    // Refreshing by hand (as a renderer may) without a change does nothing either.
    const uint64_t settled = cover->sprite()->revision();
    cover->RefreshCover();
    EXPECT_EQ(cover->sprite()->revision(), settled);
}

TEST_F(CoverTest, MovedClosedOrDestroyedMasksGiveTheCoverBack) {
    CircleMask* mask = AddMask({-40, 40}, 60);
    Frames(1);
    ASSERT_EQ(AlphaAt({-40, 40}), 0);

    mask->transform()->SetPosition({40, -40, 0});
    Frames(1);
    EXPECT_EQ(AlphaAt({-40, 40}), 255);
    EXPECT_EQ(AlphaAt({40, -40}), 0);

    mask->transform()->SetSize({20, 20});
    Frames(1);
    // This point is 20 from the centre: inside the old radius of 30 but outside the new one of 10,
    // so shrinking has to fill the ring again.
    EXPECT_EQ(AlphaAt({40 + 20, -40}), 255);
    EXPECT_EQ(AlphaAt({40, -40}), 0);

    mask->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(AlphaAt({40, -40}), 255);

    mask->SetEnabled(true);
    Frames(1);
    ASSERT_EQ(AlphaAt({40, -40}), 0);
    Object::Destroy(mask->gameObject());
    Frames(2);
    EXPECT_EQ(AlphaAt({40, -40}), 255);
}

TEST_F(CoverTest, OverlappingMasksOpenTheirUnion) {
    AddMask({-20, 0}, 80);
    AddMask({20, 0}, 80);
    Frames(1);
    // (-55, 0) lies in the left circle only and (0, 0) in both, while (0, 45) is about 49 from
    // either centre, beyond the radius of 40.
    EXPECT_EQ(AlphaAt({-55, 0}), 0);
    EXPECT_EQ(AlphaAt({0, 0}), 0);
    EXPECT_EQ(AlphaAt({55, 0}), 0);
    EXPECT_EQ(AlphaAt({0, 45}), 255);
}

TEST_F(CoverTest, PictureCoverKeepsItsPixelsAndMapsMasksIntoItsGrid) {
    // A 100 x 50 picture stretched over the 200 x 200 rectangle: one pixel is 2 x 4 units.
    auto picture = std::make_shared<Bitmap>();
    picture->width = 100;
    picture->height = 50;
    picture->rgba.resize(100 * 50 * 4);
    for (size_t i = 0; i < picture->rgba.size(); i += 4) {
        picture->rgba[i] = 10;
        picture->rgba[i + 1] = 20;
        picture->rgba[i + 2] = 30;
        picture->rgba[i + 3] = 200;
    }
    auto source = Sprite::FromBitmap("pattern", picture);
    cover->SetSprite(source);
    AddMask({0, 0}, 80);
    Frames(1);

    EXPECT_EQ(cover->sourceSprite(), source);
    EXPECT_NE(cover->sprite(), source) << "the cover shows its own copy";
    const Bitmap& pixels = *cover->sprite()->bitmap();
    ASSERT_EQ(pixels.width, 100);
    ASSERT_EQ(pixels.height, 50);
    EXPECT_EQ(AlphaAt({0, 0}), 0);
    // Probes stay more than a pixel away from the edge. Rows are 4 units high, so (0, 34) reads
    // the one from 32 to 36, wholly inside the radius of 40. Outside the hole the picture's own
    // alpha of 200 shows, not 255.
    EXPECT_EQ(AlphaAt({36, 0}), 0);
    EXPECT_EQ(AlphaAt({0, 34}), 0);
    EXPECT_EQ(AlphaAt({46, 0}), 200);
    EXPECT_EQ(AlphaAt({0, 48}), 200);
    // Colour is kept, hole or not; the picture itself is never touched.
    EXPECT_EQ(pixels.rgba[(25 * 100 + 50) * 4], 10);
    EXPECT_EQ(picture->rgba[(25 * 100 + 50) * 4 + 3], 200);

    // A new picture starts the cover again, with the same hole.
    auto other = Sprite::FromBitmap("other", std::make_shared<Bitmap>(*picture));
    const auto rebuilds = cover->stats().rebuilds;
    cover->SetSourceSprite(other);
    // No frame runs in between, so the rebuild must show at once, and exactly one of them.
    EXPECT_EQ(cover->stats().rebuilds, rebuilds + 1);
    EXPECT_EQ(cover->sourceSprite(), other);
    EXPECT_EQ(AlphaAt({0, 0}), 0);
}

TEST_F(CoverTest, FollowsTheCoverTransform) {
    // The cover's parent is moved and scaled; masks are placed in world units.
    auto* holder = GameObject::Create("Holder", canvas->transform());
    holder->transform()->SetLocalPosition({100, 200, 0});
    holder->transform()->SetLocalScale({2, 2, 1});
    cover->transform()->SetParent(holder->transform(), false);
    cover->transform()->SetLocalPosition({0, 0, 0});
    // At scale 2 the cover spans 400 world units, so the mask's world radius of 50 is 25 in the
    // cover's own units; probed in the world, the hole must still measure 50.
    AddMask({100 + 60, 200 - 60}, 100);
    Frames(1);
    EXPECT_EQ(cover->sprite()->bitmap()->width, 200) << "the sheet is measured in the cover's own units";
    EXPECT_EQ(AlphaAt({160, 140}), 0);
    EXPECT_EQ(AlphaAt({160 + 45, 140}), 0);
    EXPECT_EQ(AlphaAt({160 + 56, 140}), 255);
    EXPECT_EQ(AlphaAt({100 - 150, 200 + 150}), 255);

    // Moving the cover under its open hole redoes the pixels for the new place.
    holder->transform()->SetLocalPosition({120, 200, 0});
    // The mask stays put in the world, so in the cover's units the hole shifts 10 to the left, and
    // the same world points must read as before.
    Frames(1);
    EXPECT_EQ(AlphaAt({160, 140}), 0);
    EXPECT_EQ(AlphaAt({160 + 56, 140}), 255);
}

TEST_F(CoverTest, RoundedCornersAreCutFromTheSheet) {
    cover->SetCornerRadius(24);
    Frames(1);
    EXPECT_EQ(AlphaAt({-99.5f, 99.5f}), 0);
    EXPECT_EQ(AlphaAt({99.5f, -99.5f}), 0);
    EXPECT_EQ(AlphaAt({-99.5f, 0}), 255);
    EXPECT_EQ(AlphaAt({0, -99.5f}), 255);
    // The corner's arc is centred at (-76, 76); this point is less than 6 from it, well inside the
    // radius of 24.
    EXPECT_EQ(AlphaAt({-80, 80}), 255);
}

TEST_F(CoverTest, BrokenMasksAndMissingContainerDoNotHurt) {
    // NaN differs even from itself, so comparing this mask's size with the last seen one by plain
    // equality would report a change in each frame.
    AddMask({0, 0}, std::nanf(""));
    AddMask({0, 0}, 0);
    CircleMask* far = AddMask({5000, 5000}, 100);
    far->transform()->SetLocalScale({0, 0, 1});
    Frames(2);
    EXPECT_EQ(AlphaAt({0, 0}), 255);
    const auto settled = cover->stats();
    Frames(5);
    EXPECT_EQ(cover->stats().rebuilds, settled.rebuilds) << "broken masks must not look changed every frame";

    Object::Destroy(container);
    Frames(2);
    EXPECT_EQ(AlphaAt({0, 0}), 255);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(CoverTest, ExplicitContainerWinsOverTheTag) {
    auto* mine = GameObject::Create("MyMasks", canvas->transform());
    cover->SetMaskContainer(mine);
    // This mask lies in the tagged container, which an explicit container replaces rather than
    // joins.
    AddMask({0, 0}, 60);
    auto* o = GameObject::Create("Own", mine->transform());
    o->transform()->SetSize({60, 60});
    o->transform()->SetPosition({50, 50, 0});
    o->AddComponent<CircleMask>();
    Frames(1);
    EXPECT_EQ(AlphaAt({0, 0}), 255);
    EXPECT_EQ(AlphaAt({50, 50}), 0);
    ASSERT_EQ(cover->OpenMasks().size(), 1u);
    EXPECT_EQ(cover->OpenMasks()[0]->gameObject(), o);
}

TEST(CircleMaskTest, DrawsNothingAndTakesNoTaps) {
    Engine engine;
    auto* o = GameObject::Create("Mask");
    auto* mask = o->AddComponent<CircleMask>();
    EXPECT_FALSE(mask->raycastTarget());
    // The invisibility comes from the colour, not from an empty picture: the sprite still holds a
    // disc, opaque at pixel (64, 64) and clear in the corner.
    EXPECT_EQ(mask->color().a, 0.f);
    ASSERT_TRUE(mask->sprite());
    const Bitmap& disc = *mask->sprite()->bitmap();
    EXPECT_EQ(disc.rgba[((64 * disc.width) + 64) * 4 + 3], 255);
    EXPECT_EQ(disc.rgba[3], 0);
}

TEST(ShapeSpriteTest, BadgeRingAndFill) {
    const auto badge = ShapeSprite::Badge("b", 40, Color::Clear(), Color::White(), 4);
    const Bitmap& b = *badge->bitmap();
    // The stride of 40 is the badge size passed above, so the two must change together.
    auto alpha = [&](int x, int y) { return b.rgba[(static_cast<size_t>(y) * 40 + static_cast<size_t>(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(20, 20), 0) << "hollow inside";
    EXPECT_EQ(alpha(1, 20), 255) << "ring at the edge";
    EXPECT_EQ(alpha(0, 0), 0) << "outside the circle";
}

} // namespace
