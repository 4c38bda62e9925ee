#pragma once
// The level scene "TestPlay" in the headless runner, as the game builds it, with a stand-in
// category-selection scene (a data manager and a marker object) so that leaving the level can be
// seen. Words are the English ones of the starter data set unless a test sets its own. Every
// effect clip has a silent WAV so that what plays can be read from the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/level/CellOfWord.h"
#include "game/level/GameController.h"
#include "game/level/LetterInPool.h"
#include "game/level/PoolController.h"
#include "game/level/WordLettersCntrl.h"
#include "game/shell/GameScenes.h"
#include "game/shell/scenes/TestPlayScene.h"
#include "support/StarterData.h"
#include "support/ContentLists.h"

namespace level_test {

inline constexpr const char* kAnimals = "Животные";
inline constexpr const char* kSport = "Спорт";
inline constexpr const char* kFood = "Еда";
inline constexpr const char* kCategoryMarker = "CategorySelectionMarker";
inline const std::vector<std::string> kEffects{"hint", "right_word", "wrong_word", "open_picture_free",
                                               "open_picture_coins", "button_click", "tap", "level"};

inline std::string Slot(int i) { return "Canvas/Screen/Pool/Slot" + std::to_string(i); }
inline std::string Cell(int i) { return "Canvas/Screen/AnswerRow/Cell" + std::to_string(i); }
inline constexpr const char* kDelete = "Canvas/Screen/AnswerRow/DeleteButton";
inline constexpr const char* kBack = "Canvas/Screen/TopBar/BackButton";
inline constexpr const char* kCoins = "Canvas/Screen/TopBar/Coins";
inline constexpr const char* kCoinsText = "Canvas/Screen/TopBar/Coins/CoinsText";
inline constexpr const char* kHint = "Canvas/Screen/BottomBar/HintButton";
inline constexpr const char* kSkip = "Canvas/Screen/BottomBar/SkipButton";
inline constexpr const char* kRewarded = "Canvas/Screen/BottomBar/RewardedButton";
inline constexpr const char* kNextLevel = "Canvas/Screen/NextLevelButton";
inline constexpr const char* kFade = "Canvas/FadePanel";
inline constexpr const char* kPicture = "Canvas/Screen/Picture/PictureArea/HideImage";

class LevelSceneTest : public ::testing::Test {
protected:
    explicit LevelSceneTest(bool withCategoryScene = true) : runner(Options(withCategoryScene)) {
        test_support::UseStarterData();
        engine::Log::Clear();
        for (const std::string& name : kEffects) sounds.Wav("Audio/" + name, 1.0);
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
        Player().isTutorialModeDone = true;
        Player().Coins = 100;
    }
    ~LevelSceneTest() override { engine::DeviceInfo::ResetOverrides(); }

    static engine::HeadlessRunner::Options Options(bool withCategoryScene) {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        o.registerScenes = [withCategoryScene] {
            if (!withCategoryScene) {
                engine::SceneManager::Register(GameController::LEVEL_SCENE, 2, BuildTestPlayScene);
                return;
            }
            RegisterGameScenes();
            engine::SceneManager::Register(ConstantsManager::START_SCENE, 1, [] {
                engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
                engine::GameObject::Create(kCategoryMarker);
            });
        };
        return o;
    }

    // The run's game state (the shared record every data manager fills).
    static GameData& Data() { return *DataManager::SharedGameData(); }
    static ::Player& Player() { return *Data().CurrentPlayer; }
    static std::shared_ptr<Category> CategoryNamed(const char* name) {
        for (const auto& c : Data().AllCategories)
            if (c && engine::Utf16To8(c->TranslatableFields[0]->Name) == name) return c;
        return nullptr;
    }
    // Sets the English word of a level.
    static void SetWord(const char* category, size_t level, const std::u16string& word) {
        SetLevelWord(*CategoryNamed(category)->Levels[level], LanguageId::English, word);
    }
    // Writes the state as the game saves it, so the scene's data manager reads it back.
    static void Save() { engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, GameDataJson::ToJson(Data())); }

    // Saves the state, chooses the category and opens the level scene up to its dealt board.
    void Play(const char* category) {
        engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, category);
        Save();
        runner.LoadScene("TestPlay");
        runner.Frames(2);
    }

    GameController* Game() const {
        engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame");
        return holder ? holder->GetComponent<GameController>() : nullptr;
    }
    PoolController* Pool() const { return Game()->poolController.get(); }
    WordLettersCntrl* Row() const { return Game()->WordLettersCntrl.get(); }

    // What a slot or a cell shows, as drawn ("" when empty or switched off).
    std::u16string SlotShows(int i) const {
        engine::GameObject* slot = runner.Find(Slot(i));
        auto* pool = slot ? slot->GetComponent<LetterInPool>() : nullptr;
        if (!pool || !pool->SlotImage()->enabled()) return u"";
        return slot->transform()->Find("Letter")->gameObject()->GetComponent<engine::Text>()->DisplayText();
    }
    std::u16string CellShows(int i) const {
        engine::GameObject* cell = runner.Find(Cell(i));
        if (!cell) return u"";
        return cell->transform()->Find("Letter")->gameObject()->GetComponent<engine::Text>()->DisplayText();
    }
    std::u16string RowShows() const {
        std::u16string row;
        for (int i = 0; i < 10; ++i) row += CellShows(i);
        return row;
    }
    // Slot numbers that are switched on for this board.
    std::vector<int> UsedSlots() const {
        std::vector<int> used;
        for (int i = 0; i < 14; ++i)
            if (runner.Find(Slot(i))->GetComponent<LetterInPool>()->SlotImage()->enabled()) used.push_back(i);
        return used;
    }
    // The first slot, in slot order, showing the letter (in any case); -1 when none does.
    int SlotWith(char16_t letter) const {
        const char16_t wanted = engine::ToUpperSimple(letter);
        for (int i = 0; i < 14; ++i) {
            const std::u16string shown = SlotShows(i);
            if (shown.size() == 1 && shown[0] == wanted) return i;
        }
        return -1;
    }
    // Taps, for each letter of the text, the first slot showing it.
    void TapLetters(const std::u16string& text) {
        for (char16_t c : text) {
            const int slot = SlotWith(c);
            ASSERT_GE(slot, 0) << "no slot shows " << engine::Utf16To8(std::u16string(1, c));
            ASSERT_TRUE(runner.Tap(Slot(slot)));
        }
    }
    int Coins() const { return Player().Coins; }
    bool Active(const std::string& path) const { return runner.Find(path) != nullptr; }
    int Stored(const char* key) const { return engine::PlayerPrefs::GetInt(key); }
    // The saved game state as the next scene would read it.
    static GameData SavedState() {
        GameData saved;
        GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved);
        return saved;
    }
    static std::vector<std::string> Effects(const char* source) { return audio_test::Recorder().StartedClips(source); }

    audio_test::SoundFolder sounds{true};
    engine::HeadlessRunner runner;
};

class LevelSceneWithoutCategoriesTest : public LevelSceneTest {
protected:
    LevelSceneWithoutCategoriesTest() : LevelSceneTest(false) {}
};

} // namespace level_test
