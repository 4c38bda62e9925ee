#pragma once
// The tutorial on the game's own category-selection scene (its tutorial layer built by
// game/shell/scenes/TutorialLayer.cpp), from a first start, with the usage events recorded.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/CanvasInput.h"
#include "game/data/Level.h"
#include "game/data/LevelTranslatableField.h"
#include "game/level/CellOfWord.h"
#include "game/level/WordLettersCntrl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/tutorial/CursorCntrl.h"
#include "game/tutorial/TutorialController.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"
#include "support/ContentLists.h"

namespace tutorial_test {

using namespace hub_scene_test;

inline const std::string kLayer = kScreen + "/TutorialCanvas";
inline const std::string kPicture = kLayer + "/Picture/PictureArea";
inline const std::string kCover = kPicture + "/HideImage";
inline const std::string kSkip = kLayer + "/BottomBar/SkipButton";
inline const std::string kSkipLabel = kSkip + "/Label";
inline const std::string kCell0 = kLayer + "/AnswerRow/Cell0";
inline std::string Slot(int i) { return kLayer + "/Pool/Slot" + std::to_string(i); }
inline std::string PointPath(int i) { return kPicture + "/Point" + std::to_string(i); }
inline constexpr int kPoints = 3;

class TutorialTest : public CategorySelectionSceneTest {
public:
    TutorialTest() {
        AnalyticsEvents::SetSink([this](std::string_view name) { events.emplace_back(name); });
    }
    ~TutorialTest() override { AnalyticsEvents::SetSink(nullptr); }

    // The tutorial level's word in a language (its Russian word stays "Кот", which marks it).
    static void SetTutorialWord(LanguageId language, const std::u16string& word) {
        SetLevelWord(*CategoryNamed(kAnimals)->Levels[0], language, word);
    }

    // A first start on a device set to `language`, up to the tutorial's category step.
    void ToCategoryStep(const char* language = "English") {
        FirstStart();
        engine::DeviceInfo::SetSystemLanguageOverride(language);
        engine::PlayerPrefs::DeleteKey(ConstantsManager::LOCALIZATION_KEY);
        Enter();
        ASSERT_TRUE(runner.Tap(kPlay));
        runner.Seconds(0.2);
    }
    // On into the layer, until the cursor has reached the first point (the board is dealt and the
    // first button enabled on the layer's first frame).
    void ToPictureStep(const char* language = "English") {
        ToCategoryStep(language);
        ASSERT_TRUE(runner.Tap(OpenedTile(0)));
        runner.Seconds(0.7);
    }
    void PassPictureStep() {
        for (int i = 0; i < kPoints; ++i) {
            ASSERT_TRUE(TapPoint(i)) << i;
            runner.Seconds(0.7);
        }
    }
    void ToLetterStep(const char* language = "English") {
        ToPictureStep(language);
        PassPictureStep();
    }
    // Taps the word's letters, slot k for letter k, each after the cursor has arrived.
    void SpellWord() {
        const size_t length = TutorialLevel()->GetWinWord().size();
        for (size_t k = 0; k < length; ++k) {
            ASSERT_TRUE(runner.Tap(Slot(static_cast<int>(k)))) << k;
            runner.Seconds(0.7);
        }
    }
    // The whole tutorial by taps, from the category step's tile to the button that ends it.
    void PlayFromTile() {
        ASSERT_TRUE(runner.Tap(OpenedTile(0)));
        runner.Seconds(0.7);
        PassPictureStep();
        SpellWord();
        runner.Seconds(1.6);
        ASSERT_TRUE(runner.Tap(kSkip));
        runner.Frames(1);
    }

    TutorialController* Tutorial() const {
        engine::GameObject* layer = Controller()->TutorialCanvas.get();
        engine::Transform* holder = layer ? layer->transform()->Find("TutorialController") : nullptr;
        return holder ? holder->gameObject()->GetComponent<TutorialController>() : nullptr;
    }
    GameController* TutorialLevel() const { return Tutorial()->GameController.get(); }
    CursorCntrl* Cursor() const { return Tutorial()->CursorCntrl.get(); }
    bool TapPoint(int i) {
        engine::GameObject* point = At(PointPath(i));
        return point && runner.TapAt({point->transform()->position().x, point->transform()->position().y});
    }
    static int Key() { return engine::PlayerPrefs::GetInt(ConstantsManager::KEY_FOR_TUTORIAL); }
    // The index of the one pool button that takes taps; -1 for none, -2 for more than one.
    int EnabledButton() const {
        int found = -1;
        const auto& buttons = Tutorial()->ListButtonsInPool;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->interactable()) found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
    std::u16string RowWord() const {
        std::u16string word;
        for (const auto& cell : TutorialLevel()->WordLettersCntrl->CellList())
            if (cell && cell->CurrentLetter()) word.push_back(cell->CurrentLetter()->Character);
        return word;
    }
    size_t OpenedHoles() const { return TutorialLevel()->CurrentLevel()->Points.size(); }
    // How far the cursor's fingertip is from an object's place on the screen.
    double CursorDistanceTo(const std::string& path) const {
        const engine::Vec3 a = Cursor()->transform()->position();
        const engine::Vec3 b = At(path)->transform()->position();
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    std::vector<std::string> events;
};

} // namespace tutorial_test
