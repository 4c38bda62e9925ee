/*
 * Builds the level scene's object tree in one pass and then connects it. Managers and controllers
 * are created first and the pointers needed later are kept in locals. The widget builders then
 * return structs of pointers to what they made, and the last block stores these in the
 * controller's fields and binds the taps. Controller and widgets refer to each other, so both
 * sides must exist before that block runs. Vertical places are canvas units from the screen's
 * centre, up being positive.
 */
#include "game/shell/scenes/TestPlayScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/level/ButtonNextLevel.h"
#include "game/level/GameController.h"
#include "game/level/ImageManager.h"
#include "game/level/PoolController.h"
#include "game/level/WordLettersCntrl.h"
#include "game/localization/LocalizationManager.h"
#include "game/services/Interstitial_Cntrl.h"
#include "game/services/ShowRewarded.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/scenes/TestPlayPopups.h"
#include "game/shell/ui/AnswerRow.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/BottomBar.h"
#include "game/shell/ui/LetterPool.h"
#include "game/shell/ui/NextLevelButton.h"
#include "game/shell/ui/PictureArea.h"
#include "game/shell/ui/SaveNoticePanel.h"
#include "game/shell/ui/TopBar.h"
#include "game/shell/ui/Widgets.h"

void BuildTestPlayScene() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    BuildAudioManager();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();

    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    controllerObject->SetTag("GameControllerGame");
    auto* game = controllerObject->AddComponent<GameController>();
    // Kept in a local because both the bottom bar's video button and the pop-ups are wired to it.
    auto* rewarded = engine::GameObject::Create("ShowRewarded")->AddComponent<ShowRewarded>();
    engine::GameObject::Create("Interstitial_Cntrl")->AddComponent<Interstitial_Cntrl>();

    engine::GameObject* canvas = ui::Node("Canvas", nullptr, {engine::Camera::kReferenceWidth, engine::Camera::kReferenceHeight});
    canvas->AddComponent<engine::CanvasInput>();
    engine::GameObject* screenObject = ui::Node("Screen", canvas->transform(), canvas->transform()->size());
    engine::Transform* screen = screenObject->transform();
    ui::AddBackground(screen, "LevelBackground");

    const TopBarParts top = BuildTopBar(screen, {.y = 810.f});

    // The picture spans y from 700 down to -120, which leaves 120 units above the answer cells,
    // whose top edge is at -240.
    engine::GameObject* pictureHolder = ui::Node("Picture", screen, {820.f, 820.f}, {0.f, 290.f});
    const PictureAreaParts picture = BuildPictureArea(pictureHolder->transform(), {.side = 820.f});

    // One set of options places both the bar and the delete button, so a new y moves them
    // together. The row stands at (0, -300) and takes deleteAt in its own units, hence the
    // subtraction: a bar at -790 gives -490. If the row's y changes, the subtracted point must
    // change with it.
    const BottomBarOptions barOptions{.y = -790.f};
    // The delete button belongs to the row but stands at the right end of the bottom bar, like a
    // keyboard's backspace.
    const AnswerRowParts row =
        BuildAnswerRow(screen, {.y = -300.f, .deleteAt = BottomBarDeletePlace(barOptions) - engine::Vec2{0.f, -300.f}});
    const LetterPoolParts pool = BuildLetterPool(screen, {.y = -541.f});
    const BottomBarParts bottom = BuildBottomBar(screen, barOptions);

    engine::Button* next = BuildNextLevelButton(screen, {.y = -581.f});

    // The wiring, in one place.
    game->TitleCoins = top.balance;
    ui::Bind(top.back, game, &GameController::ClickOnBackButton);
    ui::Bind(top.coins, game, &GameController::ShowBankGameMain);
    game->MainImage = picture.MainImage;
    game->HideImage = picture.HideImage;
    game->ImageManager = picture.ImageManager;
    picture.ImageManager->GameController = game;
    game->WordLettersCntrl = row.row;
    row.row->gameController = game;
    game->poolController = pool.pool;
    pool.pool->gameController = game;
    game->HintButton = bottom.hint;
    ui::Bind(bottom.hint, game, &GameController::ShowAlertUseAHit);
    game->RewardedButton = bottom.rewarded;
    // Unlike the hint button, this tap goes to the rewarded-video component and not to the level
    // controller, which only receives the button's pointer.
    ui::Bind(bottom.rewarded, rewarded, &ShowRewarded::ShowAdsToUserForAHint);
    game->SkipButton = bottom.skip;
    game->SkipText = bottom.skipText;
    ui::Bind(bottom.skip, game, &GameController::ShowConformSkipLevel);
    ui::Bind(next, game, &GameController::ClickOnNextLevel);
    // The controller gets no pointer to this button; the component on the button holds the
    // controller instead.
    next->gameObject()->AddComponent<ButtonNextLevel>()->GameController = game;

    // Screen is the canvas's only child so far, so the fade panel becomes child 1, as the
    // controller's fixed child indices expect. Another canvas child added before this call would
    // shift them; the save notice comes after it for that reason too.
    BuildLevelPopups(canvas->transform(), game, rewarded);
    BuildSaveNotice(canvas->transform());
}
