// The language choice in the settings of the game's own scene: choosing a language changes every
// text on the screen and resets the boards in play; the list scrolls with five languages and not
// with four; a tap beside the open list closes it and changes nothing else.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "game/data/DisplayingLetter.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/localization/TextLocalization.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

const std::string kSettingsCard = Popup("SettingsPanelForCategoriesScreen");
const std::string kBlock = kSettingsCard + "/LanguageBlock";
const std::string kRow = kBlock + "/BlockWithOneLanguage";
const std::string kList = kBlock + "/LanguageList";
std::string Entry(const char* englishName) { return kList + "/Content/Language_" + englishName; }

class LanguageTest : public CategorySelectionSceneTest {
protected:
    // An unfinished board in Sport: a hole opened and a letter placed.
    static std::shared_ptr<::Level> BoardInPlay() {
        const auto level = CategoryNamed(kSport)->GetCurrentLevel();
        level->Points.push_back(std::make_shared<Point>());
        level->LettersInWordContainer.push_back(std::make_shared<DisplayingLetter>());
        return level;
    }
    void OpenSettings() {
        ASSERT_TRUE(runner.Tap(kSettings));
        runner.Seconds(0.6);
        ASSERT_FLOAT_EQ(Y(kSettingsCard), 0.f);
    }
    void OpenList() {
        ASSERT_TRUE(runner.Tap(kRow));
        runner.Seconds(0.3);
        ASSERT_TRUE(ListShown());
    }
    bool ListShown() const {
        return At(kList)->GetComponent<engine::Animator>()->GetBool(BlockWithManyLanguagesCntrl::SHOW_FLAG);
    }
    BlockWithManyLanguagesCntrl* List() const { return At(kList)->GetComponent<BlockWithManyLanguagesCntrl>(); }
    // The catcher rests on the settings card, letting taps through.
    bool CatcherAtRest() const {
        engine::GameObject* catcher = At(kSettingsCard + "/ClickInterceptor");
        return catcher && !catcher->GetComponent<engine::Image>()->enabled();
    }
    // Every localised text on the canvas, by object path, with what it shows.
    std::map<std::string, std::u16string> VisibleTexts() {
        std::map<std::string, std::u16string> texts;
        for (TextLocalization* text : runner.engine().FindObjectsOfType<TextLocalization>()) {
            engine::GameObject* object = text->gameObject();
            const engine::Vec2 centre = engine::TapRouter::CentreOf(object);
            if (!object->activeInHierarchy() || text->Key().empty() || std::abs(centre.x) > 540.f ||
                std::abs(centre.y) > 960.f)
                continue;
            std::string path = object->name();
            for (engine::Transform* up = object->transform()->parent(); up; up = up->parent())
                path = up->gameObject()->name() + "/" + path;
            texts[path] = object->GetComponent<engine::Text>()->text();
        }
        return texts;
    }
};

TEST_F(LanguageTest, ChoosingALanguageChangesEveryTextOnTheScreenAndResetsTheBoardsInPlay) {
    Enter();
    const auto level = BoardInPlay();
    const auto alphabetBefore = Data().Alphabet;
    OpenSettings();
    EXPECT_EQ(TextAt(kRow + "/Name"), u"English");
    const auto before = VisibleTexts();
    ASSERT_GT(before.size(), 10u);
    OpenList();
    ASSERT_TRUE(runner.Tap(Entry("Russian")));
    runner.Seconds(0.3);

    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY), "Russian");
    EXPECT_EQ(Data().CurrentLanguage->SystemAnalog, LanguageId::Russian);
    EXPECT_TRUE(level->Points.empty());
    EXPECT_TRUE(level->LettersInWordContainer.empty());
    ASSERT_TRUE(Data().Alphabet.has_value());
    EXPECT_NE(Data().Alphabet, alphabetBefore);
    EXPECT_TRUE(std::any_of(Data().Alphabet->begin(), Data().Alphabet->end(),
                            [](char16_t c) { return c >= u'\u0410' && c <= u'\u044F'; }));
    // The block shows the choice; the list and its catcher are away.
    EXPECT_EQ(TextAt(kRow + "/Name"), u"Russian");
    const auto* flag = At(kRow + "/Icon")->GetComponent<engine::Image>()->sprite().get();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->name(), "Images/LanguagesIcons/Russian");
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(CatcherAtRest());
    // The settings stay up, every text in the new language.
    EXPECT_FLOAT_EQ(Y(kSettingsCard), 0.f);
    const auto after = VisibleTexts();
    for (const auto& [path, text] : before) {
        ASSERT_TRUE(after.count(path)) << path;
        EXPECT_NE(after.at(path), text) << path << " still shows " << engine::Utf16To8(text);
    }
    EXPECT_EQ(TextAt(kSettingsCard + "/Title"), u"Настройки");
    // What the next scene reads back.
    GameData saved;
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    EXPECT_EQ(saved.CurrentLanguage->SystemAnalog, LanguageId::Russian);
    EXPECT_TRUE(saved.AllCategories[1]->GetCurrentLevel()->Points.empty());
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// Five languages: the list scrolls, with its scroll bar, and a drag brings the fifth into view.
// Four: they all fit on the plain background, and a drag moves nothing.
TEST_F(LanguageTest, TheListScrollsWithFiveLanguagesAndNotWithFour) {
    for (const size_t count : {size_t{5}, size_t{4}}) {
        SCOPED_TRACE(count);
        Data().Languages.resize(count);
        Enter();
        OpenSettings();
        OpenList();
        BlockWithManyLanguagesCntrl* list = List();
        const bool scrolls = count > 4;
        EXPECT_EQ(list->Entries().size(), count);
        EXPECT_EQ(list->Scroll->enabled(), scrolls);
        EXPECT_EQ(list->GetComponent<engine::Image>()->enabled(), scrolls);
        EXPECT_EQ(list->ContentBackground->enabled(), !scrolls);
        EXPECT_EQ(list->Scrollbar->activeSelf(), scrolls);
        // The first four lie wholly inside the list, each tappable where it is.
        engine::Transform* frame = At(kList)->transform();
        const float top = frame->position().y;
        const float bottom = top - frame->size().y;
        for (const char* name : {"English", "Russian", "German", "French"}) {
            engine::Transform* entry = At(Entry(name))->transform();
            EXPECT_LE(entry->position().y + entry->size().y / 2.f, top) << name;
            EXPECT_GE(entry->position().y - entry->size().y / 2.f, bottom) << name;
            EXPECT_TRUE(OnTopAtCentreOf(Entry(name), Entry(name))) << name;
        }

        const float before = list->Scroll->contentPosition().y;
        runner.Drag({0.f, bottom + 60.f}, {0.f, bottom + 360.f}, 0.3);
        runner.Seconds(1.0);
        if (!scrolls) {
            EXPECT_FLOAT_EQ(list->Scroll->contentPosition().y, before);
            continue;
        }
        EXPECT_GT(list->Scroll->contentPosition().y, before);
        engine::Transform* fifth = At(Entry("Spanish"))->transform();
        EXPECT_GE(fifth->position().y - fifth->size().y / 2.f, bottom);
        EXPECT_TRUE(OnTopAtCentreOf(Entry("Spanish"), Entry("Spanish")));
        // The drag chose nothing.
        EXPECT_TRUE(ListShown());
        EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY), "English");
    }
}

// A tap anywhere beside the open list, even where the settings' own close button or the fade
// panel lies, lands on the catcher: the list closes and nothing else changes.
TEST_F(LanguageTest, ATapBesideTheOpenListClosesItWithoutAResetAndLeavesTheSettingsUp) {
    struct Row {
        const char* where;
        engine::Vec2 point;
    };
    const Row rows[] = {
        {"the settings' title", {0.f, 700.f}},
        {"the settings' close button", {0.f, -650.f}},
        {"the fade panel", {0.f, -900.f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        Enter();
        const auto level = BoardInPlay();
        const size_t holes = level->Points.size();
        const size_t letters = level->LettersInWordContainer.size();
        const auto alphabet = Data().Alphabet;
        OpenSettings();
        OpenList();
        ASSERT_TRUE(runner.TapAt(row.point));
        runner.Seconds(0.3);
        EXPECT_FALSE(ListShown());
        EXPECT_TRUE(CatcherAtRest());
        EXPECT_EQ(level->Points.size(), holes);
        EXPECT_EQ(level->LettersInWordContainer.size(), letters);
        EXPECT_EQ(Data().Alphabet, alphabet);
        EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY), "English");
        EXPECT_EQ(TextAt(kRow + "/Name"), u"English");
        EXPECT_FLOAT_EQ(Y(kSettingsCard), 0.f);
        EXPECT_TRUE(Active(kFade));
        // The next tap reaches the fade panel again.
        ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
        runner.Seconds(0.6);
        EXPECT_LT(Y(kSettingsCard), -2000.f);
        EXPECT_FALSE(Active(kFade));
    }
}

} // namespace
