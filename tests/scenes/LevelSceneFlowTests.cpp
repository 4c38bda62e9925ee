// Choosing the level, leaving it, the interstitial counter and the level scene's faults.
#include <fstream>
#include <limits>

#include "engine/platform/Bitmap.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/level/Hint.h"
#include "game/level/ImageManager.h"
#include "game/services/Interstitial_Cntrl.h"
#include "tests/scenes/LevelSceneFixture.h"

using namespace level_test;

namespace {

// Drives the level scene through its buttons and picture taps, then compares the board, the saved
// game data, the stored preferences and the error log with what is expected. Game data and
// preferences are prepared before Play, because the level is chosen and its board set up while the
// scene loads. A button that changes the scene needs at least one frame before the result can be
// read. Objects of the old scene are gone by then, so tests call Game() again instead of keeping
// its pointer. Tables of cases share one process, so state left by one row has to be put back
// before the next.
constexpr const char* kNature = "Природа";

// Notes which kind of interstitial was asked for instead of showing one. The list is static, so it
// outlives the component and has to be cleared before each use.
class RecordingInterstitial : public Interstitial_Cntrl {
public:
    void ShowInterstitialNoVideo() override { shown.push_back("no video"); }
    void ShowInterstitialVideo() override { shown.push_back("video"); }
    inline static std::vector<std::string> shown{};
};

size_t ErrorCount() { return engine::Log::ErrorLines().size(); }

} // namespace

TEST_F(LevelSceneTest, EveryThirdNextLevelShowsAnInterstitialAndEveryNinthAVideo) {
    auto* holder = engine::GameObject::Create("Adverts");
    RecordingInterstitial::shown.clear();
    Interstitial_Cntrl::instance = holder->AddComponent<RecordingInterstitial>();
    // Every press loads the level scene again. Without this the recorder would be destroyed with
    // the first scene and later presses would have nobody to report to.
    runner.engine().DontDestroyOnLoad(holder);
    Play(kFood);
    struct Press {
        int counter;
        std::vector<std::string> shown;
    };
    // The counter runs from 1 to 8 and returns to 0 on the ninth press. Presses 3 and 6 ask for
    // the kind without video and press 9 for the video; press 12 is at 3 again, which shows that
    // the cycle starts over.
    const std::vector<Press> presses{
        {1, {}}, {2, {}}, {3, {"no video"}}, {4, {}}, {5, {}}, {6, {"no video"}}, {7, {}}, {8, {}},
        {0, {"video"}}, {1, {}}, {2, {}}, {3, {"no video"}},
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        RecordingInterstitial::shown.clear();
        Game()->ClickOnNextLevel();
        runner.Frames(2);  // the level scene again, its state read back from the save
        EXPECT_EQ(Player().showInterstitial, presses[i].counter);
        EXPECT_EQ(RecordingInterstitial::shown, presses[i].shown);
        ASSERT_NE(Game(), nullptr);
        EXPECT_EQ(Game()->GetWinWord(), u"Apple");  // nothing was completed
    }
}

// A tampered save at the largest int: the count stays there instead of wrapping to a negative number.
TEST_F(LevelSceneTest, TheNextLevelCountStopsAtTheLargestInt) {
    Player().showInterstitial = std::numeric_limits<int>::max();
    Play(kFood);
    Game()->ClickOnNextLevel();
    runner.Frames(2);
    EXPECT_EQ(Player().showInterstitial, std::numeric_limits<int>::max());
}

TEST_F(LevelSceneTest, LevelsArePlayedInListOrder) {
    // Levels 0, 1 and 3 are done, so the first open one is index 2, "Tennis". The completed level
    // behind the gap matters: picking by the number of completed levels would give index 3
    // instead.
    auto sport = CategoryNamed(kSport);
    sport->Levels[0]->IsCompleted = true;
    sport->Levels[1]->IsCompleted = true;
    sport->Levels[3]->IsCompleted = true;
    Play(kSport);
    EXPECT_EQ(Game()->GetWinWord(), u"Tennis");
}

TEST_F(LevelSceneTest, TheLastLevelOfACategoryLeadsBackToTheCategoryList) {
    auto sport = CategoryNamed(kSport);
    // Leaves just the last level open. Writing i + 1 < size() rather than i < size() - 1 keeps an
    // empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < sport->Levels.size(); ++i) sport->Levels[i]->IsCompleted = true;
    Play(kSport);
    ASSERT_EQ(Game()->GetWinWord(), u"Boxing");
    TapLetters(u"Boxing");
    ASSERT_TRUE(Active(kNextLevel));
    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(1);
    EXPECT_TRUE(Active(kCategoryMarker));
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_COMPLETED_CATEGORY), kSport);
    EXPECT_TRUE(SavedState().AllCategories[1]->Levels[4]->IsCompleted);
}

TEST_F(LevelSceneTest, TheBackButtonSavesTheBoardAndTheLevelResumesAsLeft) {
    Play(kSport);
    const std::vector<int> used = UsedSlots();
    // The fifth used slot is tapped before the second, so the row's order differs from the pool's.
    // A board that was dealt again or put in slot order on resuming would not match.
    ASSERT_TRUE(runner.Tap(Slot(used[4])));
    ASSERT_TRUE(runner.Tap(Slot(used[1])));
    const std::u16string row = RowShows();
    std::vector<std::u16string> slots;
    for (int i = 0; i < 14; ++i) slots.push_back(SlotShows(i));

    ASSERT_TRUE(runner.Tap(kBack));
    runner.Frames(1);
    ASSERT_TRUE(Active(kCategoryMarker));
    EXPECT_EQ(SavedState().AllCategories[1]->Levels[0]->LettersInWordContainer.size(), 2u);

    Play(kSport);
    EXPECT_EQ(RowShows(), row);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(SlotShows(i), slots[static_cast<size_t>(i)]) << "slot " << i;
}

TEST_F(LevelSceneTest, ALevelThatCannotBePlayedLogsOneLineAndReturnsToTheCategoryList) {
    // The spoil step damages the data just before Play. The category is both what Play is given
    // and what the log line has to quote, even when it is empty.
    struct Case {
        const char* name;
        std::string category;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases{
        {"no category stored", "", [] {}},
        {"unknown category", "Океан", [] {}},
        {"every level completed", kFood, [] { for (auto& l : CategoryNamed(kFood)->Levels) l->IsCompleted = true; }},
        {"no word in the language or English", kFood, [] {
             auto& level = *CategoryNamed(kFood)->Levels[0];
             auto fields = level.TranslatableFields.All();
             std::erase_if(fields, [](const auto& f) { return f->SystemAnalog == LanguageId::English; });
             level.TranslatableFields = std::move(fields);
         }},
        {"an empty word", kFood, [] { SetWord(kFood, 0, u""); }},
        {"a word longer than the row", kFood, [] { SetWord(kFood, 0, u"Watermelons"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case. The saved data is deleted before the restart, or the restarted
        // game could read back levels that an earlier case completed or spoiled.
        Data().AllCategories.clear();
        DataManager::SharedGameData();
        engine::PlayerPrefs::DeleteKey(ConstantsManager::PP_GAME_DATA);
        runner.Restart();
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
        // The player record was reset along with the data. In tutorial mode a category without a
        // tutorial level is an error of its own, which would hide the one under test.
        Player().isTutorialModeDone = true;
        c.spoil();
        // Cleared after spoiling, so that the single expected line can come from Play alone.
        engine::Log::Clear();
        Play(c.category.c_str());
        const auto errors = engine::Log::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("category \"" + c.category + "\", level"), std::string::npos) << errors[0];
        EXPECT_TRUE(Active(kCategoryMarker));
    }
}

TEST_F(LevelSceneWithoutCategoriesTest, WithoutTheCategoryListABadLevelStaysOnAnEmptyBoard) {
    SetWord(kFood, 0, u"");
    Play(kFood);
    ASSERT_NE(Game(), nullptr);
    EXPECT_FALSE(Game()->IsPlayable());
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_TRUE(UsedSlots().empty());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Active(Cell(i)));
    // Nothing on the board takes coins or opens a pop-up.
    const int coins = Coins();
    // The results of the taps are ignored on purpose: a button may refuse the tap or take it, as
    // long as nothing follows from it. The wait afterwards gives a pop-up time to appear before
    // the fade is checked.
    for (const char* button : {kHint, kSkip, kRewarded, kPicture}) runner.Tap(button);
    runner.Seconds(0.6);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Active(kFade));
    EXPECT_TRUE(CategoryNamed(kFood)->Levels[0]->Points.empty());
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(LevelSceneWithoutCategoriesTest, WithoutTheCategoryListBackAndTheLastNextLevelStayInTheLevel) {
    auto food = CategoryNamed(kFood);
    for (size_t i = 0; i + 1 < food->Levels.size(); ++i) food->Levels[i]->IsCompleted = true;
    Play(kFood);
    ASSERT_EQ(Game()->GetWinWord(), u"Pizza");
    TapLetters(u"Piz");
    ASSERT_TRUE(runner.Tap(kBack));
    runner.Frames(1);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
    // Back has no scene to go to, yet it still saves: the three letters of "Piz" are in the stored
    // row.
    EXPECT_EQ(SavedState().AllCategories[2]->Levels[4]->LettersInWordContainer.size(), 3u);
    // Play goes on: the row is still judged.
    TapLetters(u"za");
    EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
    ASSERT_TRUE(runner.Tap(kNextLevel));
    runner.Frames(1);
    // The level stays loaded, but the finished category is recorded just as it is when the list
    // can be opened.
    EXPECT_NE(Game(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConstantsManager::PP_COMPLETED_CATEGORY), kFood);
}

TEST_F(LevelSceneTest, ADownloadedPictureThatCannotBeShownLeavesTheCoverAndAPlayableLevel) {
    // The write step prepares the picture file, and errors is the number of log lines that loading
    // it should cause. Zero also marks the case in which the picture must be shown.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        size_t errors;
    };
    const std::vector<Case> cases{
        {"missing", [](const std::filesystem::path&) {}, 1},
        {"not a picture", [](const std::filesystem::path& file) { std::ofstream(file) << "not a jpeg"; }, 1},
        {"a picture", [](const std::filesystem::path& file) {
             // 4 x 4 pixels at four bytes each make the 64 bytes.
             engine::Bitmap bitmap{4, 4, std::vector<uint8_t>(64, 200)};
             const auto bytes = engine::ImageCodec::EncodeJpeg(bitmap, 90);
             std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder carries the English name although the category is looked up by its Russian
        // one. It is emptied for each case so that a file from the case before cannot be loaded.
        const auto folder = engine::DataFolder::Path() / "Nature";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.write(folder / "Nature_0.jpg");
        engine::Log::Clear();
        Play(kNature);
        EXPECT_EQ(ErrorCount(), c.errors);
        ASSERT_TRUE(Game()->IsPlayable());
        EXPECT_TRUE(Game()->HideImage->enabled());
        const auto& sprite = Game()->MainImage->sprite();
        // Checks both directions at once: the good file must give the sprite "Nature_1", and the
        // other two cases must not.
        EXPECT_EQ(sprite != nullptr && sprite->name() == "Nature_1", c.errors == 0);
        TapLetters(u"Tree");
        EXPECT_TRUE(Game()->CurrentLevel()->IsCompleted);
        // Typing "Tree" completed the level. Unless it is reopened and its letters cleared, the
        // next case would get the following level or a restored full row.
        CategoryNamed(kNature)->Levels[0]->IsCompleted = false;
        CategoryNamed(kNature)->Levels[0]->LettersInPool.clear();
        CategoryNamed(kNature)->Levels[0]->LettersInWordContainer.clear();
    }
}

TEST_F(LevelSceneTest, PictureTapsAreFreeThenPaidThenExhaustedAndComeBackWhenResumed) {
    Player().Coins = 2;
    Play(kSport);
    runner.Frames(2);  // the masks appear a frame after the picture's first frame
    // A null sound means that the tap must stay silent.
    struct Tap {
        engine::Vec2 at;
        int coinsAfter;
        size_t pointsAfter;
        const char* sound;
    };
    // The first three taps are free. The fourth and fifth cost a coin each, taking 2 to 1 and then
    // 0, and the sixth cannot be paid for, so it adds no point and plays nothing.
    const std::vector<Tap> taps{
        {{-200.f, 400.f}, 2, 1, "open_picture_free"}, {{0.f, 300.f}, 2, 2, "open_picture_free"},
        {{150.f, 200.f}, 2, 3, "open_picture_free"},  {{-100.f, 100.f}, 1, 4, "open_picture_coins"},
        {{100.f, 0.f}, 0, 5, "open_picture_coins"},   {{200.f, 500.f}, 0, 5, nullptr},
    };
    for (size_t i = 0; i < taps.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        audio_test::Recorder().Clear();
        runner.TapAt(taps[i].at);
        EXPECT_EQ(Coins(), taps[i].coinsAfter);
        EXPECT_EQ(Game()->CurrentLevel()->Points.size(), taps[i].pointsAfter);
        // Saved after every tap, the ones that opened nothing included.
        EXPECT_EQ(SavedState().AllCategories[1]->Levels[0]->Points.size(), taps[i].pointsAfter);
        const auto sounds = Effects("AudioManager/Effects");
        if (taps[i].sound) EXPECT_EQ(sounds, std::vector<std::string>{taps[i].sound});
        else EXPECT_TRUE(sounds.empty());
    }
    // With coins again, the sixth point opens for one, 5 to 4. The seventh tap finds no closed
    // mask and must not be charged, so the balance stays at 4.
    Player().Coins = 5;
    runner.TapAt({-250.f, 250.f});
    EXPECT_EQ(Game()->CurrentLevel()->Points.size(), 6u);
    runner.TapAt({250.f, 250.f});  // every mask is open
    EXPECT_EQ(Game()->CurrentLevel()->Points.size(), 6u);
    EXPECT_EQ(Coins(), 4);

    ASSERT_TRUE(runner.Tap(kBack));
    runner.Frames(1);
    Play(kSport);
    runner.Frames(2);
    ImageManager* picture = Game()->ImageManager.get();
    const auto& points = Game()->CurrentLevel()->Points;
    ASSERT_EQ(points.size(), 6u);
    ASSERT_EQ(picture->GetCircleMasks().size(), 6u);
    // Point i belongs to mask i, so the saved order decides which mask is placed where.
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Image* mask = picture->GetCircleMasks()[i].get();
        EXPECT_TRUE(mask->enabled()) << i;
        EXPECT_NEAR(mask->transform()->position().x, points[i]->pointX, 0.01f) << i;
        EXPECT_NEAR(mask->transform()->position().y, points[i]->pointY, 0.01f) << i;
        EXPECT_FLOAT_EQ(mask->transform()->size().x, points[i]->size) << i;
    }
    for (const auto& hint : picture->GetHints()) EXPECT_FALSE(hint->IsOn());
}

TEST_F(LevelSceneTest, TheLevelSceneStartsTheMusicOnTheFirstStartOnly) {
    sounds.Wav("Audio/background_music_1", 30.0);
    struct Case {
        // An empty optional leaves the key absent, which is not the same as storing 0.
        std::optional<int> music, sound;
        bool plays;
        int musicAfter, soundAfter;
    };
    // Both switches become 1 only when neither key exists. If just one is stored, it is kept and
    // the missing one is written as 0, so a lone sound value of -1 leaves the music silent. A
    // stored music value of 1 plays, as the last row shows.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, true, 1, 1},
        {-1, std::nullopt, false, -1, 0},
        {std::nullopt, -1, false, 0, -1},
        {1, -1, true, 1, -1},
    };
    for (const Case& c : cases) {
        runner.Restart();
        engine::PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, "English");
        Player().isTutorialModeDone = true;
        // Preferences outlast a case, so both keys are removed before this row's values are
        // stored.
        engine::PlayerPrefs::DeleteKey(ConstantsManager::MUSIC_KEY);
        engine::PlayerPrefs::DeleteKey(ConstantsManager::SOUND_KEY);
        if (c.music) engine::PlayerPrefs::SetInt(ConstantsManager::MUSIC_KEY, *c.music);
        if (c.sound) engine::PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, *c.sound);
        audio_test::Recorder().Reset();
        Play(kFood);
        EXPECT_EQ(Effects("AudioManager/Music").size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Stored(ConstantsManager::MUSIC_KEY), c.musicAfter);
        EXPECT_EQ(Stored(ConstantsManager::SOUND_KEY), c.soundAfter);
    }
}
