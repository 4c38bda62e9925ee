#include "game/shell/scenes/TutorialLayer.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/level/ImageManagerTutorial.h"
#include "game/level/LetterInPool.h"
#include "game/level/PoolController.h"
#include "game/level/WordLettersCntrl.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/ui/AnswerRow.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/BottomBar.h"
#include "game/shell/ui/LetterPool.h"
#include "game/shell/ui/NamedIcon.h"
#include "game/shell/ui/PictureArea.h"
#include "game/shell/ui/Widgets.h"
#include "game/tutorial/ClickInterceptorForTutorialBottom.h"
#include "game/tutorial/CursorCntrl.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialStepCaption.h"

namespace {

using engine::Color;
using engine::Vec2;

// Vertical layout of the layer, centres in canvas units (+960 at the top).
constexpr float kCaptionY = 800.f;
constexpr Vec2 kCaptionCard{1000.f, 150.f};
constexpr float kPictureY = 330.f;
// Small enough for one interceptor, moved up by the two step heights' difference, to go from just
// under the picture to just over it.
constexpr float kPictureSide = 700.f;
constexpr float kAnswerRowY = -230.f;
constexpr float kPoolY = -470.f;
constexpr float kBottomY = -770.f;
constexpr float kSkipWidth = 420.f;

// The pool: five slots a row, the tutorial's ten letters with the word in the first places.
constexpr int kSlotsPerRow = 5;
constexpr float kSlot = 128.f;
constexpr float kSlotStep = 142.f;
constexpr float kPoolHeight = 2.f * kSlot + (kSlotStep - kSlot);
// Where in a slot the cursor's fingertip goes: under the letter, so the letter stays readable.
constexpr Vec2 kLetterPoint{18.f, -34.f};
constexpr float kGlowPad = 14.f;
constexpr Color kGlowFill = Color::Hex(0x4F46E5, 0.22f);
constexpr Color kGlowRing = Color::Hex(0x4F46E5);

// The bottom interceptor's zone: a band under its top edge. The picture step puts the top edge
// just under the picture (everything below it is blocked), the letter step just over it (the
// picture and the answer row are blocked, the pool and the bottom button are not).
constexpr float kPictureBottom = kPictureY - kPictureSide / 2.f;
constexpr float kPictureTop = kPictureY + kPictureSide / 2.f;
constexpr float kZoneGap = 20.f;
constexpr float kZonesY = kPictureBottom - kZoneGap - TutorialController::PICTURE_STEP_HEIGHT;
constexpr Vec2 kZone{1600.f, 1000.f};
constexpr float kPoolTop = kPoolY + kPoolHeight / 2.f;
static_assert(kZonesY + TutorialController::LETTER_STEP_HEIGHT > kPictureTop, "the letter step leaves the picture open");
static_assert(kZonesY + TutorialController::LETTER_STEP_HEIGHT - kZone.y > kPoolTop, "the letter step blocks the pool");
static_assert(kZonesY + TutorialController::PICTURE_STEP_HEIGHT - kZone.y < kBottomY - 75.f,
              "the picture step leaves the bottom button uncovered");

// The marked points of the tutorial picture (the cat's eyes and nose), in the picture's units.
constexpr Vec2 kPoints[] = {{-107.f, -12.f}, {108.f, -12.f}, {0.f, -80.f}};
// Large holes: three taps show most of the face.
constexpr float kTutorialMaskShare = 0.07f;

// The blackout: everything dimmed but a round spotlight, large enough to cover the screen wherever
// on the picture its centre goes. Painted at a quarter of its size; the renderer smooths it.
constexpr Vec2 kBlackout{1800.f, 3400.f};
constexpr int kBlackoutUnitsPerPixel = 4;
constexpr float kSpotRadius = 140.f;
constexpr float kSpotFeather = 36.f;
constexpr Color kDim{0.05f, 0.04f, 0.14f, 0.62f};

// The cursor: a pointing hand whose fingertip is the cursor's origin, so it points at its place
// and its pulse swells around the fingertip.
constexpr float kHand = 150.f;
constexpr Vec2 kFingertip{0.41f, 0.95f};
constexpr Vec2 kCursorRest{0.f, -100.f};

std::shared_ptr<engine::Sprite> Spotlight() {
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = static_cast<int>(kBlackout.x) / kBlackoutUnitsPerPixel;
    bitmap->height = static_cast<int>(kBlackout.y) / kBlackoutUnitsPerPixel;
    bitmap->rgba.resize(static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * 4);
    const float unit = static_cast<float>(kBlackoutUnitsPerPixel);
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) * unit - kBlackout.x / 2.f;
            const float dy = (static_cast<float>(y) + 0.5f) * unit - kBlackout.y / 2.f;
            const float t = engine::Clamp01((std::sqrt(dx * dx + dy * dy) - kSpotRadius) / kSpotFeather);
            const float alpha = kDim.a * t * t * (3.f - 2.f * t);
            uint8_t* px = &bitmap->rgba[(static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)) * 4];
            px[0] = shapes::Byte(kDim.r);
            px[1] = shapes::Byte(kDim.g);
            px[2] = shapes::Byte(kDim.b);
            px[3] = shapes::Byte(alpha);
        }
    }
    return engine::Sprite::FromBitmap("TutorialBlackout", std::move(bitmap));
}

engine::GameObject* RootOf(engine::Transform* t) {
    engine::GameObject* o = t ? t->gameObject() : nullptr;
    while (o && o->parent()) o = o->parent();
    return o;
}

// The highlight behind the first `letters` slots of the pool's upper row.
engine::GameObject* Highlight(engine::Transform* layer, int letters) {
    const float left = -(kSlotsPerRow * kSlotStep - (kSlotStep - kSlot)) / 2.f - kGlowPad;
    const float right = left + kGlowPad + static_cast<float>(letters - 1) * kSlotStep + kSlot + kGlowPad;
    const Vec2 size{right - left, kSlot + 2.f * kGlowPad};
    engine::GameObject* glow = ui::Node("Highlight" + std::to_string(letters), layer, size,
                                        {(left + right) / 2.f, kPoolY + kSlotStep / 2.f});
    auto* image = glow->AddComponent<engine::Image>();
    image->SetSprite(shapes::RoundedTile(glow->name(), size, theme::kRadius + kGlowPad, kGlowFill, kGlowRing, 6.f));
    image->SetCornerRadius(theme::kRadius + kGlowPad);
    image->SetShadow(engine::Image::Shadow{true, {0.f, 0.f}, 28.f, Color::Hex(0x4F46E5, 0.45f)});
    image->SetRaycastTarget(false);
    glow->SetActive(false);
    return glow;
}

CursorCntrl* BuildCursor(engine::Transform* layer) {
    engine::GameObject* cursor = ui::Node("CursorCntrl", layer, {kHand, kHand}, kCursorRest);
    cursor->transform()->SetPivot(kFingertip);
    // The finish puts it among the bottom buttons, whose row must not lay it out.
    cursor->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    const Vec2 centre{(0.5f - kFingertip.x) * kHand, (0.5f - kFingertip.y) * kHand};
    ui::AddNamedIcon(cursor->transform(), "pointer", kHand, centre);
    return cursor->AddComponent<CursorCntrl>();
}

engine::GameObject* BuildBlackout(engine::Transform* picture) {
    engine::GameObject* overlay = ui::Node("blackout", picture, kBlackout);
    auto* image = overlay->AddComponent<engine::Image>();
    image->SetSprite(Spotlight());
    image->SetRaycastTarget(false);
    return overlay;
}

engine::Text* BuildCaption(engine::Transform* layer) {
    engine::GameObject* card = ui::Node("CaptionCard", layer, kCaptionCard, {0.f, kCaptionY});
    ui::AddPanel(card, theme::kSurface, 32.f, true)->SetRaycastTarget(false);
    engine::Text* caption = ui::AddCaption(card->transform(), "Caption", u"tutorial_tap_picture", 48.f, theme::kInk,
                                           {kCaptionCard.x - 64.f, kCaptionCard.y - 24.f});
    caption->SetBold(true);
    return caption;
}

ClickInterceptorForTutorialBottom* BuildClickZones(engine::Transform* layer) {
    engine::GameObject* zones = ui::Node("ClickZones", layer, {0.f, 0.f}, {0.f, kZonesY});
    engine::GameObject* zone = ui::Node("ClickInterceptorForTutorialBottom", zones->transform(), kZone);
    zone->transform()->SetPivot({0.5f, 1.f});
    auto* image = zone->AddComponent<engine::Image>();
    image->SetColor(Color::Clear());
    image->SetEnabled(false);
    auto* interceptor = zone->AddComponent<ClickInterceptorForTutorialBottom>();
    interceptor->TransformForInterCeptor = zone;
    ui::Node("EmptyObject", zones->transform(), {0.f, 0.f})->SetTag("EmptyObject");
    return interceptor;
}

} // namespace

TutorialLayerParts BuildTutorialLayer(engine::Transform* parent) {
    TutorialLayerParts parts;
    parts.root = ui::Node("TutorialCanvas", parent, parent->size());
    engine::Transform* layer = parts.root->transform();

    ui::AddBackground(layer, "TutorialBackground")->SetRaycastTarget(true);

    AnswerRowOptions rowOptions;
    rowOptions.y = kAnswerRowY;
    const AnswerRowParts row = BuildAnswerRow(layer, rowOptions);
    // A letter taken back would leave the tutorial waiting for a tap that cannot come.
    row.deleteButton->gameObject()->SetActive(false);

    engine::GameObject* glows[] = {Highlight(layer, 3), Highlight(layer, 4), Highlight(layer, 5)};

    LetterPoolOptions poolOptions;
    poolOptions.y = kPoolY;
    poolOptions.slotsPerRow = kSlotsPerRow;
    const LetterPoolParts pool = BuildLetterPool(layer, poolOptions);
    auto* poolInput = pool.root->AddComponent<engine::CanvasInput>();
    poolInput->SetEnabled(false);
    for (LetterInPool* slot : pool.slots)
        ui::Node(TutorialController::LETTER_POINT, slot->transform(), {0.f, 0.f}, kLetterPoint);

    parts.cursor = BuildCursor(layer);
    parts.cursor->CanvasMainScene = RootOf(parent);

    BottomBarOptions barOptions;
    barOptions.y = kBottomY;
    barOptions.hint = false;
    barOptions.rewarded = false;
    const BottomBarParts bottom = BuildBottomBar(layer, barOptions);
    parts.skip = bottom.skip;
    // Wide enough for the finish's cursor to point at it beside its caption, not over it.
    engine::Transform* skipButton = bottom.skip->transform();
    engine::Transform* skipLabel = bottom.skipText->transform();
    const float labelMargin = skipButton->size().x - skipLabel->size().x;
    skipButton->SetSize({kSkipWidth, skipButton->size().y});
    skipLabel->SetSize({kSkipWidth - labelMargin, skipLabel->size().y});
    // The bar shrinks to its one button, its origin at the button's left edge: the finish point is
    // measured from there.
    const Vec2 skipSize = bottom.skip->transform()->size();
    bottom.root->transform()->SetPivot({0.f, 0.5f});
    bottom.root->transform()->SetSize(skipSize);
    bottom.root->transform()->SetLocalPosition({-skipSize.x / 2.f, kBottomY, 0.f});

    engine::GameObject* pictureHolder = ui::Node("Picture", layer, {kPictureSide, kPictureSide}, {0.f, kPictureY});
    PictureAreaOptions pictureOptions;
    pictureOptions.side = kPictureSide;
    pictureOptions.tutorial = true;
    pictureOptions.countSmallClick = static_cast<int>(std::size(kPoints));
    pictureOptions.countBigClick = 0;
    pictureOptions.smallAreaShare = kTutorialMaskShare;
    const PictureAreaParts picture = BuildPictureArea(pictureHolder->transform(), pictureOptions);
    std::vector<engine::Ref<engine::GameObject>> points;
    for (size_t i = 0; i < std::size(kPoints); ++i)
        points.emplace_back(ui::Node("Point" + std::to_string(i), picture.root->transform(), {0.f, 0.f}, kPoints[i]));
    engine::GameObject* overlay = BuildBlackout(picture.root->transform());

    engine::Text* caption = BuildCaption(layer);
    ClickInterceptorForTutorialBottom* interceptor = BuildClickZones(layer);
    auto* shield = ui::Node("TapShield", layer, {1600.f, 2600.f})->AddComponent<engine::Image>();
    shield->SetColor(Color::Clear());
    shield->SetEnabled(false);

    engine::GameObject* controllers = ui::Node("TutorialController", layer, {0.f, 0.f});
    controllers->SetTag("TutorialController");
    auto* game = controllers->AddComponent<GameController>();
    auto* tutorial = controllers->AddComponent<TutorialController>();
    parts.game = game;
    parts.tutorial = tutorial;

    // The wiring, in one place.
    game->MainImage = picture.MainImage;
    game->HideImage = picture.HideImage;
    game->ImageManager = picture.ImageManager;
    picture.ImageManager->GameController = game;
    static_cast<ImageManagerTutorial*>(picture.ImageManager)->TutorialController = tutorial;
    game->WordLettersCntrl = row.row;
    row.row->gameController = game;
    game->poolController = pool.pool;
    pool.pool->gameController = game;
    game->SkipButton = bottom.skip;
    game->SkipText = bottom.skipText;
    ui::Bind(bottom.skip, game, &GameController::ClickOnBackButton);
    game->TutorialController = tutorial;
    game->clickInterceptorForTutorialBottom = interceptor;

    tutorial->Canvas = parts.root;
    tutorial->ImageTransform = picture.root;
    tutorial->BottomButtonsTransform = bottom.root;
    tutorial->GameController = game;
    tutorial->SkipButton = bottom.skip;
    tutorial->CursorCntrl = parts.cursor;
    for (LetterInPool* slot : pool.slots) tutorial->ListButtonsInPool.emplace_back(slot->SlotButton());
    tutorial->PoolDirectionPoints = std::move(points);
    for (size_t i = 0; i < std::size(glows); ++i) tutorial->glowEffectOne[i] = glows[i];
    tutorial->blackout = overlay;
    tutorial->GR = poolInput;
    tutorial->TapShield = shield;

    auto* stepCaption = caption->gameObject()->AddComponent<TutorialStepCaption>();
    stepCaption->TutorialController = tutorial;
    stepCaption->Caption = caption->gameObject()->GetComponent<TextLocalization>();

    parts.root->SetActive(false);
    return parts;
}
