#include "game/shell/scenes/TestPlayScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/level/ButtonNextLevel.h"
#include "game/level/CellOfWord.h"
#include "game/level/DeleteWord.h"
#include "game/level/GameController.h"
#include "game/level/ImageManager.h"
#include "game/level/LetterInPool.h"
#include "game/level/PoolController.h"
#include "game/level/WordLettersCntrl.h"
#include "game/localization/LocalizationManager.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/scenes/PictureArea.h"
#include "game/shell/scenes/TestPlayLook.h"
#include "game/shell/scenes/TestPlayPopups.h"

namespace {

using engine::Color;
using engine::Vec2;
using namespace testplay;

// Vertical layout, centres in canvas units (the canvas runs from +960 at the top to -960).
constexpr float kTopBarY = 810.f;
constexpr float kPictureY = 290.f;
constexpr float kPictureSide = 820.f;
constexpr float kRowY = -300.f;
constexpr float kPoolY = -541.f;
constexpr float kBottomBarY = -790.f;

constexpr Vec2 kCellSize{96.f, 120.f};
constexpr float kCellStep = 102.f;
constexpr int kCellCount = 10;
constexpr Vec2 kSlotSize{128.f, 128.f};
constexpr float kSlotStep = 142.f;
constexpr float kRowGap = 142.f;
constexpr int kSlotsPerRow = 7;

constexpr Vec2 kBarButton{268.f, 150.f};
constexpr Vec2 kDeleteSize{140.f, 150.f};
constexpr float kBarGap = 22.f;

constexpr Color kCellLetter = Color::Hex(0x4F46E5);
constexpr Color kCellLocked = Color::Hex(0xB45309);
constexpr Color kCellLockedRing = Color::Hex(0xFDE68A);
constexpr Color kCellRight = Color::Hex(0x15803D);
constexpr Color kWrongRed{1.0f, 0.20392157f, 0.29803923f, 1.f};

template <class Target>
void Bind(engine::Button* button, Target* target, void (Target::*operation)()) {
    const engine::Ref<Target> ref(target);
    button->onClick.AddListener([ref, operation] {
        if (Target* live = ref.get()) (live->*operation)();
    });
}

void BuildManagers() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    BuildAudioManager();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
}

void BuildBackground(engine::Transform* screen) {
    engine::GameObject* background = Node("Background", screen, {1600.f, 2600.f});
    auto* image = background->AddComponent<engine::Image>();
    image->SetSprite(VerticalGradient("LevelBackground", kBackgroundTop, kBackgroundBottom));
    image->SetRaycastTarget(false);
}

void BuildTopBar(engine::Transform* screen, GameController* controller) {
    engine::GameObject* bar = Node("TopBar", screen, {1016.f, 140.f}, {0.f, kTopBarY});
    engine::Button* back = AddButton(bar->transform(), "BackButton", {140.f, 140.f}, {-438.f, 0.f}, kSurface, u"", kInk);
    AddIcon(back->transform(), Icon::Back, 72.f, {}, kAccent);
    Bind(back, controller, &GameController::ClickOnBackButton);
    AddButtonSound(back->gameObject());

    engine::Button* coins = AddButton(bar->transform(), "Coins", {300.f, 120.f}, {358.f, 0.f}, kSurface, u"", kInk);
    AddIcon(coins->transform(), Icon::Coin, 72.f, {-94.f, 0.f}, Color::White());
    engine::Text* balance = AddCaption(coins->transform(), "CoinsText", u"", 56.f, kInk, {176.f, 96.f}, {46.f, 0.f});
    balance->SetBold(true);
    balance->SetWrap(false);
    controller->TitleCoins = balance;
    Bind(coins, controller, &GameController::ShowBankGameMain);
    AddButtonSound(coins->gameObject());
}

void BuildPicture(engine::Transform* screen, GameController* controller) {
    engine::GameObject* holder = Node("Picture", screen, {kPictureSide, kPictureSide}, {0.f, kPictureY});
    PictureAreaOptions options;
    options.side = kPictureSide;
    const PictureAreaParts picture = BuildPictureArea(holder->transform(), options);
    controller->MainImage = picture.MainImage;
    controller->HideImage = picture.HideImage;
    controller->ImageManager = picture.ImageManager;
    if (picture.ImageManager) picture.ImageManager->GameController = controller;
}

// The row's cells share one set of state pictures; the states differ by outline and shape.
struct CellLook {
    std::shared_ptr<engine::Sprite> empty = DashedTile("CellEmpty", kCellSize, 20.f, {1.f, 1.f, 1.f, 0.7f},
                                                       Color::Hex(0x8B90B8), 4.f, 12.f);
    std::shared_ptr<engine::Sprite> letter = RoundedTile("CellLetter", kCellSize, 20.f, kCellLetter);
    std::shared_ptr<engine::Sprite> locked = RoundedTile("CellLocked", kCellSize, 20.f, kCellLocked, kCellLockedRing, 7.f);
    std::shared_ptr<engine::Sprite> right = RoundedTile("CellRight", kCellSize, 20.f, kCellRight, Color::White(), 6.f);
    std::shared_ptr<engine::Sprite> wrong = RoundedTile("CellWrong", kCellSize, 20.f, Color::White(), kWrongRed, 6.f);
};

engine::GameObject* BuildAnswerRow(engine::Transform* screen, GameController* controller) {
    engine::GameObject* rowObject = Node("AnswerRow", screen, {1016.f, kCellSize.y}, {0.f, kRowY});
    auto* row = rowObject->AddComponent<WordLettersCntrl>();
    row->gameController = controller;
    row->CellStep = kCellStep;
    controller->WordLettersCntrl = row;

    const CellLook look;
    for (int i = 0; i < kCellCount; ++i) {
        const float x = (static_cast<float>(i) - (kCellCount - 1) / 2.f) * kCellStep;
        engine::GameObject* cellObject = Node("Cell" + std::to_string(i), rowObject->transform(), kCellSize, {x, 0.f});
        auto* background = cellObject->AddComponent<engine::Image>();
        background->SetSprite(look.empty);
        background->SetCornerRadius(20.f);
        auto* button = cellObject->AddComponent<engine::Button>();
        button->SetDisabledTint(Color::White());
        auto* cell = cellObject->AddComponent<CellOfWord>();
        cell->myImageComponent = background;
        cell->EmptyBlock = look.empty;
        cell->BlockWithLetter = look.letter;
        cell->BlockWithLockedLetter = look.locked;
        cell->RightWordBackground = look.right;
        cell->WrongWordBackground = look.wrong;
        engine::Text* letter = AddCaption(cellObject->transform(), "Letter", u"", kLetterFont, Color::White(), kCellSize);
        letter->SetBold(true);
        letter->SetUpperCase(true);
        letter->SetWrap(false);
        letter->SetBestFit(true, 56.f);
        cell->TextForLetter = letter;
        Bind(button, cell, &CellOfWord::ClickOnLetter);
        row->WordLetters.emplace_back(cellObject);
    }

    // The row's win: a short springy pulse.
    auto* animator = rowObject->AddComponent<engine::Animator>();
    animator->AddClip("TheGameIsWon", true, [](engine::GameObject* animated) -> engine::TweenPtr {
        return engine::Tweens::DOPunchScale(animated->transform(), {0.12f, 0.12f, 0.f}, 0.6f, 6);
    });
    return rowObject;
}

// The delete button belongs to the row (it finds the row among its ancestors) but stands at the
// right end of the bottom bar, like a keyboard's backspace.
void BuildDeleteButton(engine::GameObject* rowObject, float barRight) {
    const Vec2 at{barRight - kDeleteSize.x / 2.f, kBottomBarY - kRowY};
    engine::Button* button = AddButton(rowObject->transform(), "DeleteButton", kDeleteSize, at, kSurface, u"", kInk);
    AddIcon(button->transform(), Icon::Delete, 80.f, {}, kAccent);
    auto* deleteWord = button->gameObject()->AddComponent<DeleteWord>();
    Bind(button, deleteWord, &DeleteWord::ClickDeleteWord);
    AddButtonSound(button->gameObject());
    rowObject->GetComponent<WordLettersCntrl>()->DeleteButton = button->gameObject();
}

void BuildPool(engine::Transform* screen, GameController* controller) {
    engine::GameObject* poolObject =
        Node("Pool", screen, {kSlotStep * (kSlotsPerRow - 1) + kSlotSize.x, kRowGap + kSlotSize.y}, {0.f, kPoolY});
    poolObject->SetTag("LettersPool");
    auto* pool = poolObject->AddComponent<PoolController>();
    pool->gameController = controller;
    controller->poolController = pool;

    const auto on = RoundedTile("SlotOn", kSlotSize, kRadius, kSurface, Color::Hex(0xC7CCF2), 3.f);
    const auto off = DashedTile("SlotOff", kSlotSize, kRadius, {1.f, 1.f, 1.f, 0.35f}, Color::Hex(0xA3A8CC), 3.f, 14.f);
    for (int i = 0; i < 2 * kSlotsPerRow; ++i) {
        const int column = i % kSlotsPerRow;
        const float x = (static_cast<float>(column) - (kSlotsPerRow - 1) / 2.f) * kSlotStep;
        const float y = i < kSlotsPerRow ? kRowGap / 2.f : -kRowGap / 2.f;
        engine::GameObject* slotObject = Node("Slot" + std::to_string(i), poolObject->transform(), kSlotSize, {x, y});
        auto* image = slotObject->AddComponent<engine::Image>();
        image->SetSprite(off);
        image->SetCornerRadius(kRadius);
        image->SetShadow(engine::Image::Shadow{true, {0.f, -6.f}, 14.f, {0.1f, 0.08f, 0.3f, 0.16f}});
        auto* button = slotObject->AddComponent<engine::Button>();
        button->SetDisabledTint({0.92f, 0.92f, 0.95f, 0.9f});
        auto* slot = slotObject->AddComponent<LetterInPool>();
        slot->SpriteLetterOn = on;
        slot->SpriteLetterOff = off;
        engine::Text* letter = AddCaption(slotObject->transform(), "Letter", u"", kLetterFont, kInk, kSlotSize);
        letter->SetBold(true);
        letter->SetUpperCase(true);
        letter->SetWrap(false);
        letter->SetBestFit(true, 56.f);
        slot->textLetter = letter;
        Bind(button, slot, &LetterInPool::ClickOnLetter);
        pool->lettersInPool.emplace_back(slot);
    }
}

// An icon over a caption.
engine::Button* BarButton(engine::Transform* bar, const char* name, float x, Icon icon, const std::u16string& key,
                          Color colour, Color ink) {
    engine::Button* button = AddButton(bar, name, kBarButton, {x, 0.f}, colour, u"", ink);
    AddIcon(button->transform(), icon, 56.f, {0.f, 34.f}, ink);
    engine::Text* caption = AddCaption(button->transform(), "Label", key, 40.f, ink, {kBarButton.x - 24.f, 64.f}, {0.f, -36.f});
    caption->SetBold(true);
    caption->SetBestFit(true, 26.f);
    AddButtonSound(button->gameObject());
    return button;
}

// Returns the right edge of the bar's row of buttons, where the delete button goes.
float BuildBottomBar(engine::Transform* screen, GameController* controller, ShowRewarded* rewarded) {
    engine::GameObject* bar = Node("BottomBar", screen, {1016.f, kBarButton.y}, {0.f, kBottomBarY});
    const float total = 3.f * kBarButton.x + kDeleteSize.x + 3.f * kBarGap;
    float x = -total / 2.f + kBarButton.x / 2.f;

    engine::Button* hint = BarButton(bar->transform(), "HintButton", x, Icon::Hint, u"hint", kAccent, Color::White());
    Bind(hint, controller, &GameController::ShowAlertUseAHit);
    controller->HintButton = hint;
    x += kBarButton.x + kBarGap;

    engine::Button* video =
        BarButton(bar->transform(), "RewardedButton", x, Icon::Video, u"free_hint_for_video", kSurface, kAccent);
    if (rewarded) Bind(video, rewarded, &ShowRewarded::ShowAdsToUserForAHint);
    controller->RewardedButton = video;
    x += kBarButton.x + kBarGap;

    engine::Button* skip = BarButton(bar->transform(), "SkipButton", x, Icon::Skip, u"skip", kSurface, kAccent);
    Bind(skip, controller, &GameController::ShowConformSkipLevel);
    controller->SkipButton = skip;
    controller->SkipText = skip->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    return total / 2.f;
}

void BuildNextLevelButton(engine::Transform* screen, GameController* controller) {
    engine::Button* next = AddButton(screen, "NextLevelButton", {720.f, 150.f}, {0.f, kPoolY - 40.f}, kAccent,
                                     u"next_level", Color::White());
    Bind(next, controller, &GameController::ClickOnNextLevel);
    AddButtonSound(next->gameObject());
    engine::Text* caption =
        AddCaption(next->transform(), "Caption", u"level_completed", kTitleFont, kInk, {900.f, 96.f}, {0.f, 150.f});
    caption->SetBold(true);
    caption->SetWrap(false);
    next->gameObject()->AddComponent<ButtonNextLevel>()->GameController = controller;
}

} // namespace

void BuildTestPlayScene() {
    BuildManagers();

    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    controllerObject->SetTag("GameControllerGame");
    auto* controller = controllerObject->AddComponent<GameController>();
    auto* rewarded = engine::GameObject::Create("ShowRewarded")->AddComponent<ShowRewarded>();

    engine::GameObject* canvas = Node("Canvas", nullptr, {engine::Camera::kReferenceWidth, engine::Camera::kReferenceHeight});
    canvas->AddComponent<engine::CanvasInput>();
    engine::GameObject* screen = Node("Screen", canvas->transform(), canvas->transform()->size());
    BuildBackground(screen->transform());
    BuildTopBar(screen->transform(), controller);
    BuildPicture(screen->transform(), controller);
    engine::GameObject* row = BuildAnswerRow(screen->transform(), controller);
    BuildPool(screen->transform(), controller);
    const float barRight = BuildBottomBar(screen->transform(), controller, rewarded);
    BuildDeleteButton(row, barRight);
    BuildNextLevelButton(screen->transform(), controller);
    BuildLevelPopups(canvas->transform(), controller, rewarded);
}
