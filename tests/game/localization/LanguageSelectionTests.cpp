// The language block, its list and the logo choice, on a small scene of their own: the list
// scrolls with five languages and not with four, choosing a language makes every text follow and
// resets the unfinished boards, and the tap catcher behind the list closes it without a reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/DisplayingLetter.h"
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"
#include "game/data/Language.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/localization/LanguageBlockCntrl.h"
#include "game/localization/LanguageCntrl.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/PreloadManager.h"
#include "game/localization/TextLocalization.h"
#include "game/tutorial/ClickInterceptorBehavior.h"
#include "support/StarterData.h"

namespace {

// Passing a null parent makes a root object, as the canvas is. The names given here matter: the
// tests find objects by the path of names, such as "Canvas/LanguageBlock/LanguageList".
engine::GameObject* Make(const char* name, engine::Transform* parent, engine::Vec2 size = {400.f, 100.f}) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform()->SetSize(size);
    return o;
}

// Settings with the language block; the list of languages and the tap catcher beside it.
void BuildSettings() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    engine::GameObject* canvas = Make("Canvas", nullptr, {1080.f, 1920.f});
    Make("Title", canvas->transform())->AddComponent<engine::Text>();
    // The key whose text the choice test expects to go from "Settings" to "Настройки" when Russian
    // is picked.
    canvas->transform()->Find("Title")->gameObject()->AddComponent<TextLocalization>()->Key(u"settings_title");

    engine::GameObject* interceptor = Make("ClickInterceptor", canvas->transform(), {1080.f, 1920.f});
    // Disabled is the catcher's resting state. The tap catcher test expects to find the image
    // disabled again once the list has closed.
    interceptor->AddComponent<engine::Image>()->SetEnabled(false);
    auto* catcher = interceptor->AddComponent<ClickInterceptorBehavior>();

    engine::GameObject* blockObject = Make("LanguageBlock", canvas->transform());
    blockObject->transform()->SetLocalPosition({0.f, 600.f, 0.f});
    // The tag is defined by LanguageCntrl, the class of the list entries. The template below hands
    // an entry no pointer to the block.
    blockObject->SetTag(LanguageCntrl::BLOCK_TAG);
    auto* block = blockObject->AddComponent<LanguageBlockCntrl>();
    engine::GameObject* one = Make("BlockWithOneLanguage", blockObject->transform());
    one->AddComponent<engine::Image>();
    one->AddComponent<engine::Button>()->onClick.AddListener([block] { block->ClickOnBlockOneLanguage(); });
    Make("Name", one->transform())->AddComponent<engine::Text>();
    Make("Icon", one->transform())->AddComponent<engine::Image>();

    // The list opens below the block: y 200 on the canvas, 500 high.
    engine::GameObject* listObject = Make("LanguageList", blockObject->transform(), {400.f, 500.f});
    // This offset and the block's own height decide where the list lies. The tap catcher test taps
    // the fixed point y -200 and counts on it being below the list, so move them together.
    listObject->transform()->SetLocalPosition({0.f, -400.f, 0.f});
    listObject->AddComponent<engine::Image>();
    auto* animator = listObject->AddComponent<engine::Animator>();
    // Setting the flag to true scales the list up to full size over 0.1 seconds. The choice test
    // lets frames pass after opening so that this has run before it taps an entry.
    animator->AddClip(BlockWithManyLanguagesCntrl::SHOW_FLAG, true, [](engine::GameObject* o) {
        return engine::Tweens::DOScale(o->transform(), {1.f, 1.f, 1.f}, 0.1f);
    });
    auto* list = listObject->AddComponent<BlockWithManyLanguagesCntrl>();
    list->Scroll = listObject->AddComponent<engine::ScrollView>();
    engine::GameObject* content = Make("Content", listObject->transform(), {400.f, 500.f});
    content->AddComponent<engine::VerticalLayoutGroup>()->SetChildAlignment(engine::TextAnchor::UpperCenter);
    list->Scroll->SetContent(content->transform());
    list->ContentContainer = content;
    list->ContentBackground = Make("Background", listObject->transform())->AddComponent<engine::Image>();
    list->Scrollbar = Make("Scrollbar", listObject->transform());
    // The list calls this to build an entry below the parent it passes in. The objects it makes
    // share the name "Entry", so a path can't tell them apart; tests go through Entries() and an
    // index instead.
    list->LanguageTemplate = [](engine::Transform* parent) {
        engine::GameObject* entry = Make("Entry", parent);
        auto* language = entry->AddComponent<LanguageCntrl>();
        language->Text = Make("Name", entry->transform())->AddComponent<engine::Text>();
        language->Icon = Make("Icon", entry->transform())->AddComponent<engine::Image>();
        entry->AddComponent<engine::Image>();
        // The listener keeps an engine::Ref and tests it before the call, so a click arriving
        // after the entry is gone does nothing instead of using a dead pointer.
        entry->AddComponent<engine::Button>()->onClick.AddListener(
            [ref = engine::Ref<LanguageCntrl>(language)] { if (ref) ref->ChangeLanguage(); });
        return entry;
    };
    // Added here and not where the catcher is made, because the listener needs the block, which
    // did not exist yet at that point.
    interceptor->AddComponent<engine::Button>()->onClick.AddListener([block] { block->HideLanguageList(); });

    // These links are set after AddComponent has returned for the block, so code that runs during
    // the add still sees them unset.
    block->BlockWithOneLanguage = one;
    block->ManyLanguagesCntrl = list;
    block->ClickInterceptor = catcher;
}

// A test normally calls Open, then taps objects and compares texts, preferences and game data.
// GoogleTest builds a new fixture for each test, so each one gets its own runner.
class LanguageSelectionTest : public ::testing::Test {
protected:
    // Options() runs before the runner is constructed, so the device language is already
    // overridden when the engine starts. The starter data and the stored language follow in the
    // body, still ahead of the first scene load.
    LanguageSelectionTest() : runner(Options()) {
        test_support::UseStarterData();
        engine::Log::Clear();
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
    }
    // The override is set through static functions of DeviceInfo and does not go away with the
    // runner, so it has to be reset here or it would carry into later tests.
    ~LanguageSelectionTest() override { engine::DeviceInfo::ResetOverrides(); }
    // Static because the initializer list calls it before the fixture has a runner.
    static engine::HeadlessRunner::Options Options() {
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::HeadlessRunner::Options o;
        o.registerScenes = [] { engine::SceneManager::Register("Settings", 1, BuildSettings); };
        return o;
    }
    // Dereferences the shared data without a check, so call it after Open has built the
    // DataManager.
    static GameData& Data() { return *DataManager::SharedGameData(); }
    // Can be called again within a test: the scene is then built anew and picks up what was
    // written to PlayerPrefs in between. The two frames give the new components time to start.
    void Open() {
        runner.LoadScene("Settings");
        runner.Frames(2);
    }
    BlockWithManyLanguagesCntrl* List() const {
        return runner.Find("Canvas/LanguageBlock/LanguageList")->GetComponent<BlockWithManyLanguagesCntrl>();
    }
    // A wrong path gives "<missing>", which shows up in the failed comparison instead of crashing.
    // An object that is found must carry a Text component.
    std::string Text(const std::string& path) const {
        engine::GameObject* o = runner.Find(path);
        return o ? engine::Utf16To8(o->GetComponent<engine::Text>()->text()) : std::string("<missing>");
    }
    // Reads the animator's flag and not the scale, so the answer is right at once, without waiting
    // for the tween.
    bool ListShown() const {
        return runner.Find("Canvas/LanguageBlock/LanguageList")->GetComponent<engine::Animator>()->GetBool(
            BlockWithManyLanguagesCntrl::SHOW_FLAG);
    }
    // An unfinished board in the first opened category: a hole opened and a letter placed.
    std::shared_ptr<Level> BoardInPlay() {
        // Stops at the first category that is opened and changes its current level in place. The
        // caller gets a shared pointer to that same level and can look at it again after the
        // language change; null means no category was opened.
        for (const auto& c : Data().AllCategories) {
            if (c->CategoryState != ConstantsManager::StateOfCategories::OPENED) continue;
            auto level = c->GetCurrentLevel();
            level->Points.push_back(std::make_shared<Point>());
            level->LettersInPool.push_back(std::make_shared<DisplayingLetter>());
            return level;
        }
        return nullptr;
    }

    engine::HeadlessRunner runner;
};

// Tests both sides of the limit. Five must come first: the shortened list is saved and carries
// over to the next round, where resize(4) just cuts one more off. In the other order resize(5)
// would append a default-made language.
TEST_F(LanguageSelectionTest, TheListScrollsOnlyWithMoreThanFourLanguages) {
    for (const size_t count : {size_t{5}, size_t{4}}) {
        SCOPED_TRACE(count);
        Open();
        Data().Languages.resize(count);
        // The change has to go through the saved JSON, because the next Open builds the scene from
        // that.
        engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, GameDataJson::ToJson(Data()));
        Open();
        BlockWithManyLanguagesCntrl* list = List();
        // With 5 languages the scroll view, the list's own image and the scrollbar are on and the
        // content background is off; with 4 it is the other way round.
        const bool scrolls = count > 4;
        EXPECT_EQ(list->Entries().size(), count);
        EXPECT_EQ(list->Scroll->enabled(), scrolls);
        EXPECT_EQ(list->GetComponent<engine::Image>()->enabled(), scrolls);
        EXPECT_EQ(list->ContentBackground->enabled(), !scrolls);
        EXPECT_EQ(list->Scrollbar->activeSelf(), scrolls);
        // resize cuts from the end, so Russian stays at index 1 in both rounds.
        EXPECT_EQ(engine::Utf16To8(list->Entries()[1]->Text->text()), "Russian");
    }
}

TEST_F(LanguageSelectionTest, ChoosingALanguageChangesEveryTextAndResetsTheBoardsInPlay) {
    Open();
    EXPECT_EQ(Text("Canvas/LanguageBlock/BlockWithOneLanguage/Name"), "English");
    EXPECT_EQ(Text("Canvas/Title"), "Settings");
    const auto level = BoardInPlay();
    ASSERT_TRUE(level);
    // A copy, not a reference, so that it still holds the English letters when it is compared
    // after the change.
    const auto alphabetBefore = Data().Alphabet;

    ASSERT_TRUE(runner.Tap("Canvas/LanguageBlock/BlockWithOneLanguage"));
    EXPECT_TRUE(ListShown());
    // The tap catcher now lies behind the block's content, first among its children.
    EXPECT_TRUE(runner.Find("Canvas/LanguageBlock/ClickInterceptor"));
    runner.Frames(10);
    // Entries share a name: tap the second one itself, as a finger would.
    ASSERT_TRUE(engine::TapRouter::TapObject(List()->Entries()[1]->gameObject()).delivered);
    // The choice ends up in several places: the preference, the game data and the visible texts.
    // They are checked one by one, since a change that misses one would leave them disagreeing.
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY), "Russian");
    EXPECT_EQ(Data().CurrentLanguage->SystemAnalog, LanguageId::Russian);
    EXPECT_EQ(Text("Canvas/LanguageBlock/BlockWithOneLanguage/Name"), "Russian");
    EXPECT_EQ(Text("Canvas/Title"), "Настройки");
    // This is the pointer taken before the change, so empty lists show that the board itself was
    // cleared and not merely replaced by a new one.
    EXPECT_TRUE(level->Points.empty());
    EXPECT_TRUE(level->LettersInPool.empty());
    ASSERT_TRUE(Data().Alphabet.has_value());
    EXPECT_NE(Data().Alphabet, alphabetBefore);
    // Differing from the old alphabet is not enough; a Cyrillic letter shows that the new one is
    // the Russian one.
    EXPECT_NE(std::find(Data().Alphabet->begin(), Data().Alphabet->end(), u'К'), Data().Alphabet->end());
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(runner.Find("Canvas/LanguageBlock/ClickInterceptor"));
    // What the next scene reads back is the same.
    GameData saved;
    // Parsed into a fresh GameData, so the language found there can come from the stored JSON
    // alone.
    ASSERT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
    EXPECT_EQ(saved.CurrentLanguage->SystemAnalog, LanguageId::Russian);
}

TEST_F(LanguageSelectionTest, TheTapCatcherClosesTheListAndLeavesTheBoards) {
    Open();
    const auto level = BoardInPlay();
    ASSERT_TRUE(runner.Tap("Canvas/LanguageBlock/BlockWithOneLanguage"));
    // Below the list, on the catcher, which kept its canvas-sized rectangle around the block.
    ASSERT_TRUE(runner.TapAt({0.f, -200.f}));
    EXPECT_FALSE(ListShown());
    // The one point and one letter are those BoardInPlay added, so the starter level has to begin
    // with neither.
    EXPECT_EQ(level->Points.size(), 1u);
    EXPECT_EQ(level->LettersInPool.size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY), "English");
    // Back where it was, letting taps through again.
    engine::GameObject* catcher = runner.Find("Canvas/ClickInterceptor");
    ASSERT_TRUE(catcher);
    EXPECT_FALSE(catcher->GetComponent<engine::Image>()->enabled());
}

// The names cover a step to the parent folder, both kinds of slash and the empty name. LoadIcon is
// static, so no scene is opened.
TEST_F(LanguageSelectionTest, AnIconNameWithAPathLoadsNothing) {
    for (const char16_t* name : {u"../English", u"a/b", u"a\\b", u""})
        EXPECT_EQ(LanguageBlockCntrl::LoadIcon(name), nullptr) << engine::Utf16To8(name);
}

TEST_F(LanguageSelectionTest, TheLogoFollowsTheDeviceOnTheFirstStartAndTheChoiceAfter) {
    // "started" says whether the first start is over, and "logo" is the expected index into
    // LogoLocal.
    struct Case {
        bool started;
        const char* system;
        const char* chosen;
        int logo;
    };
    // In every row the device and the chosen language point to different logos, so reading the
    // wrong one fails. Ukrainian with English gives logo 1 on the first start, from the device,
    // and logo 0 later, from the choice.
    const Case cases[] = {{false, "Ukrainian", "English", 1}, {false, "German", "Russian", 0},
                          {true, "Ukrainian", "English", 0}, {true, "German", "Russian", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.chosen + (c.started ? " started" : " first"));
        engine::DeviceInfo::SetSystemLanguageOverride(c.system);
        if (c.started) engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY, 1);
        else engine::PlayerPrefs::DeleteKey(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY);
        // The preferences and the device language must be in place before Open, because the
        // LocalizationManager picks its language when it starts.
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, c.chosen);
        Open();
        engine::GameObject* holder = engine::GameObject::Create("Preload");
        auto* preload = holder->AddComponent<PreloadManager>();
        // The logo image and sprites are assigned before the next frame runs, so they are there
        // when PreloadManager first updates.
        preload->Logo = holder->AddComponent<engine::Image>();
        preload->LogoLocal = {std::make_shared<engine::Sprite>("Logo0", engine::Vec2{1.f, 1.f}),
                              std::make_shared<engine::Sprite>("Logo1", engine::Vec2{1.f, 1.f})};
        runner.Frames(1);
        EXPECT_EQ(preload->Logo->sprite(), preload->LogoLocal[static_cast<size_t>(c.logo)]);
    }
}

} // namespace
