/*
 * Shows one category and acts on its tap. Awake finds the title's TextLocalization and the start
 * scene controller; Start then fills in badge, percentage, title key and picture, and locks or
 * hides the tile where needed. SolvedLevels feeds both the percentage and the progress display,
 * and IsComplete reads the percentage text back. A tap goes through ButtonClickData either to the
 * tutorial layer or to ClickData, which hands the category to the controller and, if it is opened,
 * scrolls the list and moves the arrow.
 */
#include "game/categories/CategoryGOController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundSettings.h"
#include "game/categories/CategoryList.h"
#include "game/categories/CategoryNameKeys.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/ProgressCntrl.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextLocalization.h"
#include "game/services/AnalyticsEvents.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/CursorCntrl.h"

namespace {

constexpr float kArrowSeconds = 0.3f;
constexpr const char* kArrowTag = "Arrow";
constexpr const char* kControllerTag = "GameController";
// Compared with NamePictureForLevels to recognise the category whose first level is the tutorial
// level.
constexpr std::u16string_view kTutorialPictures = u"Animals";
// The opened categories that stay hidden until the tutorial is done.
constexpr std::u16string_view kHiddenDuringTutorial[] = {u"Спорт", u"Еда"};

using StateOfCategories = ConstantsManager::StateOfCategories;

} // namespace

// ---- creation and set-up -----------------------------------------------------------------

void CategoryGOController::Awake() {
    FindGameCntrl();
    // The leading :: names the class; inside this class plain TextLocalization is the member being
    // assigned.
    if (engine::Text* title = Title.get()) TextLocalization = title->GetComponent<::TextLocalization>();
}

void CategoryGOController::FindGameCntrl() {
    if (_gameControllerStartScene) return;
    if (engine::GameObject* holder = engine::GameObject::FindWithTag(kControllerTag))
        _gameControllerStartScene = holder->GetComponent<GameControllerStartScene>();
}

void CategoryGOController::Start() {
    RequireWired(*this, {{"Title (with a TextLocalization)", TextLocalization},
                         {"Icon", Icon},
                         {"the tile's Button", GetComponent<engine::Button>() != nullptr},
                         {"_gameControllerStartScene (the object tagged \"GameController\")",
                          _gameControllerStartScene}});
    // The callback holds a Ref and tests it on each call, since the language event belongs to
    // LocalizationManager and is not tied to the life of this tile.
    _languageHandler = LocalizationManager::OnChangeLocalization.Add([self = engine::Ref<CategoryGOController>(this)] {
        if (CategoryGOController* tile = self.get()) tile->OnChangeLocalization();
    });
    dataManager = DataManager::I();
    // The order matters: ShutdownCategoryAfterPassing reads the percentage text that ShowCategory
    // writes, and both the picture and DisablingUnnecessaryCategories need the name entry that
    // CheckFieldName finds.
    ShowCategory();
    CheckFieldName();
    ShutdownCategoryAfterPassing();
    // The picture follows the name as set up; a language change does not swap it.
    if (_categoryTranslatableField)
        if (engine::Image* icon = Icon.get())
            icon->SetSprite(
                engine::Sprite::Load("Images/Categories/" + engine::Utf16To8(_categoryTranslatableField->Name)));
    if (!TutorialDone()) DisablingUnnecessaryCategories();
}

void CategoryGOController::OnDestroy() {
    // Start stores the id of the handler; a tile that ends before its Start still holds kNoId
    // here.
    LocalizationManager::OnChangeLocalization.Remove(_languageHandler);
    _languageHandler = CallbackList::kNoId;
}

DataManager* CategoryGOController::Data() const {
    // The reference is filled in Start, so earlier calls, or calls after the referenced manager is
    // gone, fall back to the current instance.
    if (DataManager* data = dataManager.get()) return data;
    return DataManager::I();
}

bool CategoryGOController::TutorialDone() const {
    const DataManager* data = Data();
    // Without a data manager the tutorial counts as not done, which hides tiles and restricts
    // taps. With one, GameData and CurrentPlayer must already be set.
    return data && data->GameData->CurrentPlayer->isTutorialModeDone;
}

void CategoryGOController::ShowCategory() {
    if (!_currentCategory) {
        engine::Log::Info("CATEGORY NULLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL L");
        return;
    }
    // Makes a repeated call replace the badge instead of stacking a second one; clearing the
    // reference keeps Badge() from returning the old object if the new state has none.
    if (engine::GameObject* old = _badge.get()) engine::Object::Destroy(old);
    _badge = nullptr;
    struct BadgeOf {
        StateOfCategories state;
        const Template* badge;
        const char* field;
    };
    const BadgeOf badges[] = {{StateOfCategories::FREE, &FreeCategory, "FreeCategory"},
                              {StateOfCategories::WITH_DISCOUNT, &CategoryWithDiscount, "CategoryWithDiscount"},
                              {StateOfCategories::HIT_OFFER, &HitOffer, "HitOffer"}};
    // The state is tested first, so a template has to be wired just for the state this category is
    // in. OPENED matches no entry and leaves the tile without a badge.
    for (const BadgeOf& entry : badges)
        if (entry.state == _currentCategory->CategoryState && RequireWired(*this, {{entry.field, *entry.badge}}))
            _badge = engine::Engine::Require().Instantiate(*entry.badge, transform());

    // The solved count is written as the percentage without scaling: 37 solved levels read "37%".
    // IsComplete compares this exact text with "100%", so a change of format here must be made
    // there too.
    if (engine::Text* percents = Percents.get())
        percents->SetText(engine::Utf8To16(std::to_string(SolvedLevels(false)) + "%"));
}

int CategoryGOController::SolvedLevels(bool forTheBar) const {
    // The category must not be null; ShowCategory and PassingPercentage both test it before
    // calling.
    const Category& category = *_currentCategory;
    // Categories without a tutorial level have nothing to leave out. For the tutorial category
    // with the tutorial done, an index of 5 from GetIndexOfCurrentLevelThree gives 4, and 0 gives
    // 0 instead of -1.
    if (category.NamePictureForLevels != kTutorialPictures) return category.GetIndexOfCurrentLevelTwo();
    // Before the tutorial is done the tutorial level is the current one: nothing solved.
    if (!TutorialDone()) return forTheBar ? category.GetIndexOfCurrentLevel() : 0;
    // The tutorial level comes first and does not count. A category whose tutorial level is still
    // open (or one too short for the count) would read -1: it has solved nothing.
    return std::max(category.GetIndexOfCurrentLevelThree() - 1, 0);
}

void CategoryGOController::CheckFieldName() {
    if (!_currentCategory) return;
    // Runs at set-up and again on each language change. If no entry or no key is found, the title
    // keeps the key it had.
    _categoryTranslatableField = CategoryNameKeys::EntryFor(*_currentCategory, Data());
    if (!_categoryTranslatableField) return;
    if (const auto key = CategoryNameKeys::KeyFor(_categoryTranslatableField->Name))
        if (::TextLocalization* title = TextLocalization.get()) title->Key(std::u16string(*key));
}

engine::GameObject* CategoryGOController::Badge() const { return _badge.get(); }

bool CategoryGOController::IsComplete() const {
    const engine::Text* percents = Percents.get();
    // A text comparison, so the answer is false until ShowCategory has written the number.
    return percents && percents->text() == u"100%";
}

void CategoryGOController::ShutdownCategoryAfterPassing() {
    if (!IsComplete()) return;
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
}

void CategoryGOController::DisablingUnnecessaryCategories() {
    if (!_categoryTranslatableField) return;
    // The tile is deactivated but not destroyed, so it stays a child of the container and still
    // counts as a position in CategoryList::TileAt.
    for (std::u16string_view name : kHiddenDuringTutorial)
        if (_categoryTranslatableField->Name == name) gameObject()->SetActive(false);
}

void CategoryGOController::PassingPercentage() {
    // A tile without a percentage text does not report to the progress display either.
    if (!Percents || !_currentCategory) return;
    GameControllerStartScene* controller = _gameControllerStartScene.get();
    if (ProgressCntrl* progress = controller ? controller->progressCntrl.get() : nullptr)
        progress->SetCurrentLevelNumber(SolvedLevels(true));
}

// ---- the tap -----------------------------------------------------------------------------

void CategoryGOController::ButtonClickData() {
    // Comes before all the checks, so an ignored tap is heard too when effects are on.
    SoundSettings::PlayAudioTwo(u"tap");
    if (!_currentCategory) return;
    if (TutorialDone()) {
        ClickData();
        return;
    }
    // Only the tutorial category (Id 0, holding the tutorial level) can lead into the tutorial; any
    // other would open the tutorial layer on a level that cannot start, with no way back.
    if (_currentCategory->Id != 0 || !_currentCategory->GetLevelForTutorial()) {
        engine::Log::Info("The tutorial is not done and \"" + engine::Utf16To8(_currentCategory->ToString()) +
                          "\" has no tutorial level; the tap is ignored");
        return;
    }
    if (AudioManager* audio = AudioManager::I()) audio->PlayAudioTwo(u"tap", false);
    AnalyticsEvents::SendEvent(ConstantsManager::TutorialStepOne);
    if (!_currentCategory->TranslatableFields.empty() && _currentCategory->TranslatableFields.front())
        engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY,
                                       engine::Utf16To8(_currentCategory->TranslatableFields.front()->Name));
    // The event is sent and the category name stored by now; a missing controller skips just the
    // change of panels.
    GameControllerStartScene* controller = _gameControllerStartScene.get();
    if (!controller) return;
    if (::CursorCntrl* cursor = controller->CursorCntrl.get()) cursor->StopShowClickAnimation();
    if (engine::GameObject* panel = controller->MainCategoryPanel.get()) panel->SetActive(false);
    if (engine::GameObject* layer = controller->TutorialCanvas.get()) layer->SetActive(true);
}

void CategoryGOController::ClickData() {
    GameControllerStartScene* controller = _gameControllerStartScene.get();
    if (!_currentCategory || !controller) return;
    // A category that is not opened goes to the controller and no further: no progress number, no
    // scrolling and no arrow.
    if (_currentCategory->CategoryState != StateOfCategories::OPENED) {
        controller->ClickOnCategory(_currentCategory);
        return;
    }
    // Taken before the controller is called, because afterwards "this" may no longer be a live
    // tile to make a reference from.
    const engine::Ref<CategoryGOController> self(this);
    controller->GetBoolFromClickCategory();
    // Sets the progress number before the controller handles the click on the category.
    PassingPercentage();
    controller->ClickOnCategory(_currentCategory);
    // The controller's calls may have ended this tile (a list rebuilt under it).
    if (!self) return;
    engine::GameObject* arrow = engine::GameObject::FindWithTag(kArrowTag);
    ScrollIntoView();
    // Follows the scroll so that the tile position it aims at includes the container's move.
    if (arrow) MoveArrow(arrow);
}

// ---- scrolling and the arrow -------------------------------------------------------------

float CategoryGOController::ScrollContainerX(float c, float t, float w, float s, int k, float R) {
    // Both tests below look at c, not at the x already chosen, so when both hold the second one
    // decides.
    float x = c;
    // With c = -400, t = 490, w = 300, s = 20 and k = 1: 490 - 400 - 300 = -210 is below 150, so x
    // = 20 - 320 = -300.
    if (t - std::fabs(c) - w < w / 2.f) x = s - static_cast<float>(k) * (w + s);
    // The limit is also the target when R is the reference width. With R = 1000, c = 0, t = 900, w
    // = 300 and s = 20 the limit is 1000 - 150 - 900 - 20 = -70; 0 lies above it, so x becomes
    // -70.
    if (c > R - w / 2.f - t - s) x = engine::Camera::kReferenceWidth - (w / 2.f + t) - s;
    return x;
}

void CategoryGOController::ScrollIntoView() {
    engine::Transform* tile = transform();
    engine::Transform* container = tile->parent();
    if (!container) return;
    GameControllerStartScene* controller = _gameControllerStartScene.get();
    const CategoryList* list = controller ? controller->OpenCategoryList.get() : nullptr;
    // Without a list the gap counts as 0 and the container is still scrolled.
    const float spacing = list ? list->Spacing : 0.f;
    const engine::Vec2 c = container->anchoredPosition();
    const float x = ScrollContainerX(c.x, tile->anchoredPosition().x, tile->size().x, spacing,
                                     tile->GetSiblingIndex(), engine::Camera::kReferenceWidth);
    // The exact comparison works because ScrollContainerX returns c itself, unchanged, when
    // neither test holds. The vertical position is kept.
    if (x != c.x) container->SetAnchoredPosition({x, c.y});
}

void CategoryGOController::MoveArrow(engine::GameObject* arrow) {
    // The tween finishes after this call has returned, and the arrow or the tile may be gone by
    // then, so the callback holds references and tests both.
    const engine::Ref<engine::GameObject> arrowRef(arrow);
    const engine::Ref<CategoryGOController> self(this);
    engine::Tweens::DOMoveX(arrow->transform(), transform()->position().x, kArrowSeconds)->OnComplete([arrowRef, self] {
        // The list may have scrolled on meanwhile: end on the tile where it is now.
        engine::GameObject* live = arrowRef.get();
        CategoryGOController* tile = self.get();
        if (!live || !tile) return;
        engine::Vec3 position = live->transform()->position();
        position.x = tile->transform()->position().x;
        live->transform()->SetPosition(position);
    });
}
