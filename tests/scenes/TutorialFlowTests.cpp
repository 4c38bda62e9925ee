// The tutorial played by taps on the game's own category selection: its three steps, what each
// stores and shows, the cursor's way and timing, the events, the word in every language, and the
// hub it leaves behind.
#include <filesystem>
#include <fstream>

#include "engine/platform/Json.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/LocalAnalytics.h"
#include "game/data/BuildSettings.h"
#include "game/localization/LocalizationManager.h"
#include "game/services/CheckIdDevice.h"
#include "tests/scenes/TutorialLayerFixture.h"

using namespace tutorial_test;

namespace {

// The steps as plain ints, the form in which Key() is compared.
constexpr int kPictureStep = static_cast<int>(ConstantsManager::StepsTutorial::CLICK_ON_IMAGE);
constexpr int kLetterStep = static_cast<int>(ConstantsManager::StepsTutorial::CLICK_ON_LETTER_IN_POOL);
constexpr int kCompleted = static_cast<int>(ConstantsManager::StepsTutorial::COMPLETED);

std::vector<std::string> Repeat(const char* event, size_t times) { return std::vector<std::string>(times, event); }

// Whether an object of that name lies anywhere under the transform, active or not.
bool HasDescendant(const engine::Transform* t, const std::string& name) {
    // Walking the child transforms, and not using GameObject::Find, is what makes switched-off
    // objects count.
    for (int i = 0; i < t->childCount(); ++i) {
        const engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->name() == name || HasDescendant(child, name)) return true;
    }
    return false;
}

// The event names of the local analytics file, in the order they were written.
std::vector<std::string> EventsInFile() {
    std::vector<std::string> names;
    std::ifstream in(*engine::LocalAnalytics::FilePath());
    for (std::string line; std::getline(in, line);) {
        rapidjson::Document doc;
        if (!engine::ParseJson(line, doc) || !doc.IsObject() || doc.MemberCount() != 2 || !doc.HasMember("time") ||
            !doc.HasMember("event") || !doc["event"].IsString())
            return {"(bad line) " + line};
        names.emplace_back(doc["event"].GetString());
    }
    return names;
}

} // namespace

// Plays the whole tutorial at the pace of the cursor, with a wait after each tap, since a target
// takes no tap while the cursor is still on its way to it.
TEST_F(TutorialTest, AFirstStartPlaysTheTutorialByTapsAndEndsOnTheWholeHub) {
    ToCategoryStep();
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_EQ(Key(), kPictureStep);
    runner.Frames(2);
    // The picture step: only the picture takes taps; the pool's first button is on, but the pool
    // is out of reach until the letter step.
    EXPECT_EQ(EnabledButton(), 0);
    // Button 0 is enabled, but the pool's GR is off, and that is what keeps the letters out of
    // reach in this step.
    EXPECT_FALSE(Tutorial()->GR->enabled());
    EXPECT_FALSE(Tutorial()->SkipButton->interactable());
    // During the picture step the cursor is a child of the picture; it moves back to the layer
    // when the letter step begins.
    EXPECT_EQ(Cursor()->transform()->parent(), At(kPicture)->transform());
    runner.Seconds(0.6);
    EXPECT_LT(CursorDistanceTo(PointPath(0)), 0.5);
    EXPECT_TRUE(Cursor()->pulsing());

    for (int i = 0; i < kPoints; ++i) {
        EXPECT_EQ(Key(), kPictureStep) << i;
        ASSERT_TRUE(TapPoint(i)) << i;
        EXPECT_EQ(OpenedHoles(), static_cast<size_t>(i + 1));
        // Long enough for the cursor to reach the next point. Without the wait the next TapPoint
        // would be refused.
        runner.Seconds(0.7);
        // After the last point there is no next one to compare the cursor with.
        if (i + 1 == kPoints) break;
        EXPECT_LT(CursorDistanceTo(PointPath(i + 1)), 0.5) << i;
        // The blackout moves with the cursor's target, so it already lies at the next point.
        EXPECT_EQ(At(kPicture + "/blackout")->transform()->localPosition(), At(PointPath(i + 1))->transform()->localPosition());
    }
    // The third tap began the letter step.
    EXPECT_EQ(Key(), kLetterStep);
    EXPECT_FALSE(Active(kPicture + "/blackout"));
    EXPECT_TRUE(Tutorial()->GR->enabled());
    EXPECT_EQ(Cursor()->transform()->parent(), At(kLayer)->transform());
    EXPECT_EQ(Cursor()->transform()->GetSiblingIndex(), TutorialController::CURSOR_CHILD_INDEX);
    // The highlight is chosen by word length, here three letters.
    EXPECT_TRUE(Active(kLayer + "/Highlight3"));

    const std::u16string word = TutorialLevel()->GetWinWord();
    ASSERT_EQ(word, u"Cat");
    for (size_t k = 0; k < word.size(); ++k) {
        SCOPED_TRACE(k);
        // Slot k holds letter k of the word, so for "Cat" the enabled button goes 0, 1, 2.
        EXPECT_EQ(EnabledButton(), static_cast<int>(k));
        EXPECT_LT(CursorDistanceTo(Slot(static_cast<int>(k)) + "/EmptyObjectLetterPool"), 0.5);
        EXPECT_EQ(Key(), kLetterStep);
        ASSERT_TRUE(runner.Tap(Slot(static_cast<int>(k))));
        // No wait after the last letter, because the timing of the finish below is measured from
        // that tap.
        if (k + 1 < word.size()) runner.Seconds(0.7);
    }
    // The last letter: the word is right, the highlight goes and the finish begins.
    EXPECT_EQ(Key(), kCompleted);
    EXPECT_EQ(RowWord(), word);
    EXPECT_FALSE(Active(kLayer + "/Highlight3"));
    // The button is interactable at once, but a tap on it is still held back until the cursor
    // arrives.
    EXPECT_TRUE(Tutorial()->SkipButton->interactable());
    EXPECT_EQ(TextAt(kSkipLabel), u"Done");
    // The cursor reaches the button 1.5 s later and goes on pulsing there.
    runner.Seconds(1.4);
    const float width = Tutorial()->SkipButton->transform()->size().x;
    // The end position is local to the bottom bar: 80 units in from the button's width, so a width
    // of 300 would give x = 220.
    const engine::Vec3 finish{width - 80.f, 30.f, 0.f};
    ASSERT_EQ(Cursor()->transform()->parent(), At(kLayer + "/BottomBar")->transform());
    EXPECT_GT(std::fabs(Cursor()->transform()->localPosition().x - finish.x), 5.f);
    // This brings the total to 1.5 s plus two frames, which absorbs rounding of the time to whole
    // frames.
    runner.Seconds(0.1 + 2.0 / 60.0);
    EXPECT_EQ(Cursor()->transform()->localPosition(), finish);
    EXPECT_TRUE(Cursor()->pulsing());

    // One event for the tile, one for each point and one for each letter: 1 + 3 + 3 = 7. The
    // eighth is sent by the tap on the button that ends the tutorial.
    EXPECT_EQ(events.size(), 1 + kPoints + word.size());
    ASSERT_TRUE(runner.Tap(kSkip));
    runner.Frames(1);
    std::vector<std::string> expected{ConstantsManager::TutorialStepOne};
    for (const auto& part : {Repeat(ConstantsManager::TutorialStepTwo, kPoints),
                             Repeat(ConstantsManager::TutorialStepThree, word.size()),
                             Repeat(ConstantsManager::TutorialStepFour, 1)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(events, expected);
    // The file must hold the same events in the same order as the list kept in memory.
    EXPECT_EQ(EventsInFile(), expected);
    // The tutorial layer has no next-level button, so no advert can come during it.
    EXPECT_FALSE(HasDescendant(Controller()->TutorialCanvas->transform(), "NextLevelButton"));
    EXPECT_EQ(engine::LocalAdvertising::Shared().Shown().kind, engine::LocalAdvertising::Kind::None);
    // Rewarded adverts may be loaded ahead during the tutorial; a load for another unit would fail
    // here.
    for (const auto& load : engine::LocalAdvertising::Shared().loads())
        EXPECT_EQ(load.unitId, BuildSettings::kRewardedUnitId);
    EXPECT_EQ(Player().showInterstitial, 0);

    // The whole hub, and the tutorial saved as done; the tutorial pays no prize.
    GameControllerStartScene* c = Controller();
    EXPECT_FALSE(c->TutorialCanvas->activeSelf());
    EXPECT_TRUE(c->MainCategoryPanel->activeSelf());
    for (int id : {0, 1, 2}) EXPECT_TRUE(Active(OpenedTile(id))) << id;
    EXPECT_TRUE(c->SettingsButton->interactable());
    EXPECT_TRUE(c->PlusButton->interactable());
    EXPECT_FALSE(c->FadePanelMain->activeSelf());
    EXPECT_EQ(c->FadePanelMain->transform()->GetSiblingIndex(), 7);
    EXPECT_FALSE(c->CursorCntrl->gameObject()->activeSelf());
    EXPECT_FALSE(Cursor()->pulsing());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY), -1);
    GameData saved;
    // Reads the stored JSON back instead of asking the live player, so it proves that the save was
    // written and not only that memory changed.
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    EXPECT_TRUE(saved.CurrentPlayer->isTutorialModeDone);
    EXPECT_TRUE(saved.AllCategories[0]->Levels[0]->IsCompleted);
    EXPECT_EQ(saved.CurrentPlayer->Coins, 100);
    EXPECT_EQ(TextAt(kBalance), u"100");
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(TutorialTest, OnATestDeviceTheTutorialSendsNoEvent) {
    ToCategoryStep();
    // The table's desktop machine; its copy is gone with its object before the tutorial starts.
    engine::DeviceInfo::SetUniqueIdentifierOverride(std::string(BuildSettings::kAnalyticsTestDevices.back().second));
    // The first frame lets the checker run with the overridden identifier, the second lets Destroy
    // take effect. I() is then null, so the tutorial has to stay silent without the object being
    // there.
    engine::GameObject* checker = engine::GameObject::Create("CheckIdDevice");
    checker->AddComponent<CheckIdDevice>();
    runner.Frames(1);
    engine::Object::Destroy(checker);
    runner.Frames(1);
    ASSERT_EQ(CheckIdDevice::I(), nullptr);
    PlayFromTile();
    EXPECT_TRUE(Player().isTutorialModeDone);
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_TRUE(EventsInFile().empty());
}

TEST_F(TutorialTest, AnEventsFileThatCannotBeWrittenCostsOneErrorLineAndNothingElse) {
    ToCategoryStep();
    // A directory at the file's own path makes it impossible to open the file for writing.
    std::filesystem::create_directories(*engine::LocalAnalytics::FilePath());
    ASSERT_TRUE(runner.Tap(OpenedTile(0)));
    EXPECT_EQ(Key(), kPictureStep);
    runner.Seconds(0.7);
    ASSERT_TRUE(TapPoint(0));
    EXPECT_EQ(OpenedHoles(), 1u);
    // The list in memory still receives both events, so the failure touches only the file.
    EXPECT_EQ(events, (std::vector<std::string>{ConstantsManager::TutorialStepOne, ConstantsManager::TutorialStepTwo}));
    // Two events could not be written, yet the error is reported once.
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find("Analytics events cannot be written"), std::string::npos);
}

TEST_F(TutorialTest, TheWordOfEveryLanguageIsPlayedThroughTheSameStepsAlsoWithRepeatedLetters) {
    struct Case {
        const char* language = "";
        LanguageId id = LanguageId::English;
        std::u16string word = {};
        int highlight = 0;
    };
    // The highlight equals the word's length. The last three words repeat a letter, so a button
    // chosen by its character alone could be the wrong one.
    const Case cases[] = {
        {"Russian", LanguageId::Russian, u"Кот", 3},   {"English", LanguageId::English, u"Cat", 3},
        {"German", LanguageId::German, u"Katze", 5},   {"French", LanguageId::French, u"Chat", 4},
        {"Spanish", LanguageId::Spanish, u"Gato", 4},  {"English", LanguageId::English, u"Ebb", 3},
        {"French", LanguageId::French, u"Papa", 4},    {"German", LanguageId::German, u"Llama", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + engine::Utf16To8(c.word));
        // The word has to be in the data before ToLetterStep starts a level that reads it.
        SetTutorialWord(c.id, c.word);
        ToLetterStep(c.language);
        ASSERT_EQ(TutorialLevel()->GetWinWord(), c.word);
        // A new controller starts over, whatever the last one stored.
        EXPECT_EQ(Key(), kLetterStep);
        // Exactly one highlight may show: "Chat" lights Highlight4 and leaves 3 and 5 off.
        for (int length : {3, 4, 5})
            EXPECT_EQ(Active(kLayer + "/Highlight" + std::to_string(length)), length == c.highlight) << length;
        for (size_t k = 0; k < c.word.size(); ++k) {
            SCOPED_TRACE(k);
            const std::string slot = Slot(static_cast<int>(k));
            EXPECT_EQ(EnabledButton(), static_cast<int>(k));
            // Letters go by position: in "Papa" slots 1 and 3 both hold "a", and each must wait
            // for its own turn.
            EXPECT_EQ(At(slot)->GetComponent<LetterInPool>()->CurrentLetter()->Character, c.word[k]);
            EXPECT_LT(CursorDistanceTo(slot + "/EmptyObjectLetterPool"), 0.5);
            ASSERT_TRUE(runner.Tap(slot));
            runner.Seconds(0.7);
        }
        EXPECT_EQ(RowWord(), c.word);
        EXPECT_EQ(Key(), kCompleted);
        EXPECT_EQ(TextAt(kSkipLabel), LocalizationManager::GetTextByKey(u"done"));
        // With the 0.7 s after the last letter this makes 1.7 s, more than the 1.5 s the cursor
        // needs to reach the button.
        runner.Seconds(1.0);
        ASSERT_TRUE(runner.Tap(kSkip));
        EXPECT_TRUE(Player().isTutorialModeDone);
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// Advances the pool directly, because the words played here have at most five letters and would
// not reach the end of its ten buttons.
TEST_F(TutorialTest, EachPoolButtonTakesItsTurnAndNoneOncePastTheList) {
    ToPictureStep();
    const size_t buttons = Tutorial()->ListButtonsInPool.size();
    ASSERT_EQ(buttons, 10u);
    EXPECT_EQ(EnabledButton(), 0);
    for (size_t k = 1; k < buttons; ++k) {
        Tutorial()->ActivateNextButton();
        EXPECT_EQ(EnabledButton(), static_cast<int>(k));
    }
    // One call past button 9: no button is left enabled, which EnabledButton() reports as -1, and
    // the turn does not wrap round to the first.
    Tutorial()->ActivateNextButton();
    EXPECT_EQ(EnabledButton(), -1);
}
