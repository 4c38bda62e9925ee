/*
 * Puts the player's data, the stored settings and the effect sounds into a known state around a
 * headless runner, then lets a test drive the real scenes by object path. A test changes Data() or
 * Player() first and calls Enter() after, because Enter() writes that state to the preferences and
 * then loads the scene. From there the lookups go through the runner by path, or by tag for the
 * controllers, and SolveLevel() plays a level through its letter pool.
 */
#pragma once
// The game's own category-selection scene (game/shell/scenes/CategorySelectionScene.cpp) and
// level scene in the headless runner, on the starter data set, for a returning player past the
// tutorial unless a test says otherwise. The rules of the controllers are tested on a smaller
// scene of their own (HubSceneFixture.h); these tests check what this scene adds: its wiring, its
// drawing order, its look and the way to a level and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundFiles.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"
#include "game/categories/CategoryGOController.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/categories/ProgressCategoryCntrl.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/level/GameController.h"
#include "game/level/LetterInPool.h"
#include "game/shell/GameScenes.h"
#include "support/PastTutorial.h"
#include "support/StarterData.h"

namespace hub_scene_test {

// The names as the data holds them, matched by CategoryNamed() against the first translatable
// field, so they stay Russian although the tests run in English.
inline constexpr const char* kAnimals = "Животные";
inline constexpr const char* kSport = "Спорт";
inline constexpr const char* kFood = "Еда";

// Each path is built from the ones above it, so a parent path must stay defined before its
// children: these strings are initialised in order.
inline const std::string kScreen = "Canvas/GOCategoryScreen";
inline const std::string kInitial = "Canvas/PanelInitialScreen";
inline const std::string kPlay = kInitial + "/PlayButton";
inline const std::string kOpened = kScreen + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory";
inline const std::string kLocked =
    kScreen + "/MainCategoryPanel/PanelCloseCategoryInner/CloseCategoryList/ContainerCategories";
inline const std::string kTopBar = kScreen + "/MainCategoryPanel/TopBar";
inline const std::string kSettings = kTopBar + "/SettingsButton";
inline const std::string kBack = kTopBar + "/BackButtonLb";
inline const std::string kPlus = kTopBar + "/PlusButton";
inline const std::string kBalance = kTopBar + "/Coins/CoinsForCategoryScreen";
inline const std::string kDetails = kScreen + "/CategoryDetailsBlock";
inline const std::string kStart = kDetails + "/StartButton";
inline const std::string kFade = kScreen + "/FadePanelMain";
inline const std::string kOffer = kScreen + "/CategoryPopupBlock";
inline std::string Popup(const char* name) { return kScreen + "/" + name; }
// Ids run on from one list to the other: with three opened categories the opened tiles are
// Category0 to Category2 and the first locked one is Category3.
inline std::string OpenedTile(int id) { return kOpened + "/Category" + std::to_string(id); }
inline std::string LockedTile(int id) { return kLocked + "/Category" + std::to_string(id); }
inline const std::vector<std::string> kEffects{"tap", "level", "button_click", "right_word", "wrong_word", "hint"};

class CategorySelectionSceneTest : public ::testing::Test {
public:
    // Options() runs while the runner is being constructed, so the language override is in place
    // before the runner exists; the body then sets up data and preferences.
    CategorySelectionSceneTest() : runner(Options()) {
        test_support::UseStarterData();
        // Drops what was logged up to here, so that a test's check for error lines sees only its
        // own.
        engine::Log::Clear();
        for (const std::string& name : kEffects) sounds.Wav("Audio/" + name, 2.0);
        // Fixed values for all three settings, whatever an earlier test left in the preferences.
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
        engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, ConstantsManager::SOUND_ON);
        engine::PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, ConstantsManager::MUSIC_OFF);
        test_support::SetUpPastTutorial(kAnimals);
    }
    // The override is static state that would outlive this test and reach the next one.
    ~CategorySelectionSceneTest() override { engine::DeviceInfo::ResetOverrides(); }

    // Static, as it is called before the runner member exists.
    static engine::HeadlessRunner::Options Options() {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        o.registerScenes = [] { RegisterGameScenes(); };
        return o;
    }

    static GameData& Data() { return *DataManager::SharedGameData(); }
    static ::Player& Player() { return *Data().CurrentPlayer; }
    // Null when no category has the name. Callers here dereference the result at once, so the name
    // must be in the loaded data.
    static std::shared_ptr<Category> CategoryNamed(const char* name) {
        for (const auto& category : Data().AllCategories)
            if (category && engine::Utf16To8(category->TranslatableFields[0]->Name) == name) return category;
        return nullptr;
    }
    static void Save() { engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, GameDataJson::ToJson(Data())); }
    // A first start: the tutorial not done and the first-start key not stored.
    static void FirstStart() {
        // The flag and the levels change in memory only, while the key leaves the preferences at
        // once; Enter() must follow to store the rest.
        Player().isTutorialModeDone = false;
        for (const auto& level : CategoryNamed(kAnimals)->Levels) level->IsCompleted = false;
        engine::PlayerPrefs::DeleteKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY);
    }

    // Saves the state and opens the category selection up to its set-up tiles.
    void Enter() {
        // Saved before the load, so that the scene starts with the test's changes already stored.
        Save();
        runner.LoadScene(ConstantsManager::START_SCENE);
        runner.Frames(2);
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, ConstantsManager::START_SCENE);
    }

    // Looked up anew on each call, because loading a scene builds a new controller; a pointer kept
    // from before Enter() must be fetched again.
    GameControllerStartScene* Controller() const {
        engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
        return holder ? holder->GetComponent<GameControllerStartScene>() : nullptr;
    }
    GameController* Level() const {
        engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame");
        return holder ? holder->GetComponent<GameController>() : nullptr;
    }
    engine::GameObject* At(const std::string& path) const { return runner.Find(path); }
    // Relies on Find passing over inactive objects. A pop-up resting off the screen still counts
    // as active.
    bool Active(const std::string& path) const { return runner.Find(path) != nullptr; }
    // The placeholder makes a missing object fail a comparison instead of crashing, and keeps it
    // apart from an empty text.
    std::u16string TextAt(const std::string& path) const {
        engine::GameObject* object = runner.Find(path);
        const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : u"(none)";
    }
    // The object must exist: there is no null check. The value is relative to the parent.
    float Y(const std::string& path) const { return runner.Find(path)->transform()->localPosition().y; }

    // The object whose graphic takes a tap at the point; null when nothing does.
    static engine::GameObject* TopAt(engine::Vec2 point) {
        engine::Graphic* top = engine::TapRouter::Raycast(point);
        return top ? top->gameObject() : nullptr;
    }
    // Whether the topmost tap target at the object's centre is the object or lies inside it.
    bool OnTopAtCentreOf(const std::string& path, const std::string& expected) const {
        engine::GameObject* top = TopAt(engine::TapRouter::CentreOf(runner.Find(path)));
        engine::GameObject* wanted = runner.Find(expected);
        // A hit on a child, such as a tile's picture, counts as a hit on the tile.
        return top && wanted && (top == wanted || top->transform()->IsChildOf(wanted->transform()));
    }

    // Spells the level's word on the pool, one slot per letter.
    void SolveLevel() {
        GameController* level = Level();
        ASSERT_TRUE(level && level->IsPlayable());
        for (const char16_t c : level->GetWinWord()) {
            bool tapped = false;
            // The search restarts at slot 0 for each letter, so a word with a repeated letter
            // needs the slot already used to be empty or to refuse the tap.
            for (int i = 0; i < 14 && !tapped; ++i) {
                const std::string path = "Canvas/Screen/Pool/Slot" + std::to_string(i);
                engine::GameObject* slot = runner.Find(path);
                const auto* pool = slot ? slot->GetComponent<LetterInPool>() : nullptr;
                if (!pool || !pool->CurrentLetter()) continue;
                // Both sides are upper-cased, so the case of the word and of the pool does not
                // matter.
                if (engine::ToUpperSimple(std::u16string(1, pool->CurrentLetter()->Character)) !=
                    engine::ToUpperSimple(std::u16string(1, c)))
                    continue;
                // A refused tap leaves the flag false and the search moves on to the next slot
                // with the same letter.
                tapped = runner.Tap(path);
            }
            ASSERT_TRUE(tapped) << "no slot for " << engine::Utf16To8(std::u16string(1, c));
        }
    }

    // Declared before the runner, so it is constructed first and destroyed after it.
    audio_test::SoundFolder sounds{true};
    engine::HeadlessRunner runner;
};

} // namespace hub_scene_test
