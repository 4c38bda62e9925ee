/*
 * Runs one level: picks it from the stored category, shows its picture, judges the word in the row
 * and leads on to the next scene. Awake chooses the category and level and sets the playable flag,
 * which Start and the judging test before they go on. The letter lists are pointers into the level
 * record, so the board needs no copying back before a save. A correct word marks the level
 * completed, pays the prize unless the level was skipped, and tells the listeners. A set-up that
 * fails goes through one refusal path, which empties the board and heads for the start scene.
 */
#include "game/level/GameController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSettings.h"
#include "game/categories/DialogCntrl.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/level/ILevelCompletedListener.h"
#include "game/level/IWrongWordListener.h"
#include "game/level/ImageManager.h"
#include "game/level/PoolController.h"
#include "game/level/WordLettersCntrl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/Interstitial_Cntrl.h"
#include "game/shell/RequireWired.h"
#include "game/tutorial/CursorCntrl.h"
#include "game/tutorial/TutorialController.h"

namespace {

constexpr const char* kTutorialPicture = "Images/PackagesLevels/Folderfortutorial/catfortutorial";

} // namespace

// ---- lifecycle --------------------------------------------------------------------------

void GameController::Awake() {
    InitializationForGameController();
    skipLevel = false;
}

void GameController::Start() {
    RequireWired(*this, {{"MainImage", bool(MainImage)},
                         {"HideImage", bool(HideImage)},
                         {"WordLettersCntrl", bool(WordLettersCntrl)},
                         {"poolController", bool(poolController)},
                         {"ImageManager", bool(ImageManager)}});
    // The tutorial layer has no coins, pop-ups or hint buttons; its tutorial fields are the
    // tutorial's to check, and the level scene has none.
    if (!isTutorialMode)
        RequireWired(*this, {{"TitleCoins", bool(TitleCoins)},
                             {"SkipText", bool(SkipText)},
                             {"FadePanel", bool(FadePanel)},
                             {"BankPanelMain", bool(BankPanelMain)},
                             {"SkipLevelPanel", bool(SkipLevelPanel)},
                             {"AlertNotEnoughMoney", bool(AlertNotEnoughMoney)},
                             {"AlertUseAHint", bool(AlertUseAHint)},
                             {"PopupForInternetConnectionSceneTwo", bool(PopupForInternetConnectionSceneTwo)},
                             {"SkipButton", bool(SkipButton)},
                             {"HintButton", bool(HintButton)},
                             {"RewardedButton", bool(RewardedButton)},
                             {"skipLevelTrue", bool(skipLevelTrue)},
                             {"HintButtonForPopup", bool(HintButtonForPopup)}});
    // ShowLevelPicture needs the category and level, which a refused start may not have found.
    if (!_playable) return;
    ShowLevelPicture();
    StartIEnumeratorForGameController();
}

// The balance is polled, so a change made by other code shows without that code having to tell
// this controller.
void GameController::Update() { UpdatePlayerCoins(); }

void GameController::OnApplicationQuit() { SaveStateLetters(); }

DataManager* GameController::Data() const {
    // The manager kept at creation comes first; the global one is asked only when that reference
    // is empty.
    if (DataManager* data = _dataManager.get()) return data;
    return DataManager::I();
}

// ---- creation ---------------------------------------------------------------------------

void GameController::InitializationForGameController() {
    // The flag is set before any work, so a second call returns at once, even after a refused
    // start. The category and level are therefore chosen once for each controller.
    if (_initialised) return;
    _initialised = true;
    _dataManager = DataManager::I();
    DataManager* data = Data();
    if (!data) {
        RefuseToStart("there is no data manager");
        return;
    }
    // The preference is stored as UTF-8 while category names are UTF-16, so it is converted before
    // the lookup.
    const std::u16string categoryName =
        engine::Utf8To16(engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY));
    _currentCategory = data->GetCategoryByName(categoryName);
    _curPlayer = data->GameData->CurrentPlayer;
    if (!_currentCategory) {
        RefuseToStart("no category is named \"" + engine::Utf16To8(categoryName) + "\"");
        return;
    }

    // Until the tutorial is done, the category has to supply a tutorial level; its ordinary
    // uncompleted levels are not considered.
    if (_curPlayer->isTutorialModeDone) {
        _currentLevel = _currentCategory->GetCurrentLevel();
        if (!_currentLevel) {
            RefuseToStart("the category has no uncompleted level");
            return;
        }
    } else {
        _currentLevel = _currentCategory->GetLevelForTutorial();
        if (!_currentLevel) {
            RefuseToStart("the category has no tutorial level");
            return;
        }
        // The tutorial always starts from a fresh board.
        _currentLevel->Points.clear();
        _currentLevel->LettersInPool.clear();
        _currentLevel->LettersInWordContainer.clear();
    }
    // These point into the level's own lists and own nothing, so the level record must outlive
    // their use. A change made through them is a change to the state that gets saved.
    _lettersInWordContainer = &_currentLevel->LettersInWordContainer;
    _lettersInPool = &_currentLevel->LettersInPool;

    const auto field = _currentLevel->GetCurrentTranslatableField();
    if (!field) {
        RefuseToStart("the level has no word in the current language or in English");
        return;
    }
    // The size counts UTF-16 units, one to a cell, so a word of exactly NUMBER_OF_CELLS units
    // still fits.
    if (field->Word.empty() || field->Word.size() > static_cast<size_t>(NUMBER_OF_CELLS)) {
        RefuseToStart("the word \"" + engine::Utf16To8(field->Word) + "\" does not fit the answer row");
        return;
    }

    // Set after the last refusal, so a true flag means that there is a player, a category, a level
    // and a word that fits the row.
    _playable = true;
    UpdatePlayerCoins();
    if (::ImageManager* picture = ImageManager.get()) picture->CurrentLevel(_currentLevel);
    _winWord = field->Word;
    const auto tutorialName = data->GetNameOfTutorialCategory();
    const auto currentName = data->GetTranslatableFieldOfCategory(*_currentCategory);
    // The match is by category name, and the player's flag has to be unset as well. The same
    // category opened after the tutorial is thus played as an ordinary level.
    isTutorialMode = tutorialName && currentName && currentName->Name == *tutorialName && !_curPlayer->isTutorialModeDone;

    _lettersInWinWord.clear();
    // Each position gets its own record, so repeated characters stay apart: BOOK gives records 0
    // to 3, with the two Os at 1 and 2.
    for (size_t i = 0; i < _winWord.size(); ++i)
        _lettersInWinWord.push_back(std::make_shared<DisplayingLetter>(static_cast<int>(i), -1, _winWord[i]));
    if (::WordLettersCntrl* row = WordLettersCntrl.get()) row->SetNumberOfLetters(NUMBER_OF_CELLS);
}

std::string GameController::LevelDescription() const {
    std::string text = "category ";
    const std::string stored = engine::PlayerPrefs::GetString(ConstantsManager::PP_CURRENT_CATEGORY);
    text += "\"" + stored + "\", level ";
    // Refusals ask for this text before a category or level has been found, hence the early
    // answer.
    if (!_currentCategory || !_currentLevel) return text + "none";
    const auto& levels = _currentCategory->Levels;
    const auto it = std::find(levels.begin(), levels.end(), _currentLevel);
    // A level that is not in the list gives the end position, so a list of 20 levels would print
    // 20.
    return text + std::to_string(it - levels.begin());
}

// Set-up can fail at several stages, so this relies on nothing having been found and tests each
// reference before using it. With the flag false, CheckIfLevelCompleted returns at once.
void GameController::RefuseToStart(const std::string& why) {
    engine::Log::Error("The level cannot be played (" + LevelDescription() + "): " + why);
    _playable = false;
    _winWord.clear();
    _lettersInWinWord.clear();
    if (::WordLettersCntrl* row = WordLettersCntrl.get()) row->SetNumberOfLetters(NUMBER_OF_CELLS);
    if (PoolController* pool = poolController.get()) pool->DisplayAllLetters({}, 0);
    for (engine::Button* button : {HintButton.get(), SkipButton.get(), RewardedButton.get()})
        if (button) button->SetInteractable(false);
    // Without a level the picture must not record taps.
    if (::ImageManager* picture = ImageManager.get()) picture->SetEnabled(false);
    // The tutorial's controller lives in the category list itself: nothing to return to there.
    if (engine::SceneManager::GetActiveScene().name != ConstantsManager::START_SCENE) LeaveFor(ConstantsManager::START_SCENE);
}

// Returns false when no engine is running or the scene is not in the build, and leaves _leaving
// unset so that the buttons go on working. Otherwise the flag is set before the load, and further
// presses of next or back return at once.
bool GameController::LeaveFor(const char* sceneName) {
    engine::Engine* running = engine::Engine::Current();
    if (!running || running->BuildIndexOf(sceneName) < 0) {
        engine::Log::Info(std::string("\"") + sceneName + "\" is not part of this build; staying in the level scene");
        return false;
    }
    _leaving = true;
    engine::SceneManager::LoadScene(sceneName);
    return true;
}

void GameController::SaveUnlessDebugMode() {
    // A debug player's progress is not written. With no player found yet, the save still goes
    // ahead.
    if (_curPlayer && _curPlayer->Debug_Mode) return;
    if (DataManager* data = Data()) data->SaveGameState();
}

// ---- the picture ------------------------------------------------------------------------

void GameController::LoadImage(int levelId, std::u16string_view categoryName, engine::Image* image) {
    if (!image) return;
    // The folder keeps its capitals while the file name is lowercased: Animals with number 3 gives
    // Images/PackagesLevels/Animals/animals_3.
    const std::string path = "Images/PackagesLevels/" + engine::Utf16To8(categoryName) + "/" +
                             engine::Utf16To8(engine::ToLowerSimple(categoryName)) + "_" + std::to_string(levelId);
    // A sprite that does not load leaves the image showing what it had.
    if (auto sprite = engine::Sprite::Load(path)) image->SetSprite(std::move(sprite));
}

void GameController::ShowLevelPicture() {
    engine::Image* picture = MainImage.get();
    if (!picture) return;
    if (isTutorialMode) {
        if (auto sprite = engine::Sprite::Load(kTutorialPicture)) picture->SetSprite(std::move(sprite));
        return;
    }
    const std::u16string& name = _currentCategory->NamePictureForLevels;
    const int index = _currentCategory->GetIndexOfCurrentLevel();
    // The numbering differs between the packs: for index 0, Animals loads picture 0, but Sport and
    // Food load picture 1. Any other name is taken as a downloaded pack, with files counted from
    // 0.
    if (name == u"Animals") LoadImage(index, name, picture);
    else if (name == u"Sport" || name == u"Food") LoadImage(index + 1, name, picture);
    else ShowPackPicture(name, index);
}

// A downloaded pack's picture; one that is missing or unreadable leaves the cover over an empty
// picture, and the level stays playable.
void GameController::ShowPackPicture(const std::u16string& packName, int index) {
    const std::string name = engine::Utf16To8(packName);
    const std::string relative = name + "/" + name + "_" + std::to_string(index) + ".jpg";
    // Read without following links, so a link planted in the data folder cannot lead out of it, and
    // never from a FIFO or device, which could block the level's start.
    const auto bytes = engine::FileIo::ReadBytesInFolder(engine::DataFolder::Path(), relative);
    if (!bytes) {
        engine::Log::Error("The picture \"" + relative + "\" of " + LevelDescription() + " is missing");
        return;
    }
    // The codec writes the one error line for a file it cannot decode.
    auto bitmap = engine::ImageCodec::Decode(*bytes, relative);
    if (!bitmap) return;
    // The file counts from 0 and the sprite's name from 1, so for a pack called Birds the file
    // Birds_0.jpg becomes the sprite Birds_1.
    MainImage->SetSprite(engine::Sprite::FromBitmap(name + "_" + std::to_string(index + 1), std::move(bitmap)));
}

// ---- judging the row --------------------------------------------------------------------

GameController::LetterList GameController::GetWinWordLetters() const {
    // Works on a copy, so the full answer stays intact for the next call. Letters are matched by
    // CellIndexPool and not by character, and a placed letter strikes out at most one record. The
    // row's list must have been set, which happens once creation has chosen a level.
    LetterList remaining = _lettersInWinWord;
    for (const auto& placed : *_lettersInWordContainer) {
        if (!placed) continue;
        const auto it = std::find_if(remaining.begin(), remaining.end(), [&](const auto& letter) {
            return letter && letter->CellIndexPool == placed->CellIndexPool;
        });
        if (it != remaining.end()) remaining.erase(it);
    }
    return remaining;
}

void GameController::CheckIfLevelCompleted(const std::u16string& wordFromBlocks) {
    // After a win, later checks stop here, so the prize is paid and the listeners are told once.
    if (!_playable || _levelWon) return;
    // Both sides are uppercased, so case does not matter. A word that is still too short also
    // counts as wrong, so the caller decides when the row is ready to be judged.
    if (engine::ToUpperSimple(wordFromBlocks) != engine::ToUpperSimple(_winWord)) {
        Notify(_wrongWordListeners, &IWrongWordListener::WrongWord);
        return;
    }
    _levelWon = true;
    StartCoroutine(PlaySuccessSound());
    // Marked before the prize or the save below, so that what they write includes the completion.
    _currentLevel->IsCompleted = true;
    // The tutorial pays no prize and saves nothing at this point; its result is written when the
    // back button ends it.
    if (!isTutorialMode) {
        if (engine::Button* hint = HintButton.get()) hint->SetInteractable(false);
        if (engine::Button* skip = SkipButton.get()) skip->SetInteractable(false);
        if (engine::Button* rewarded = RewardedButton.get()) {
            rewarded->SetInteractable(false);  // so that it also looks off
            rewarded->SetEnabled(false);
        }
        if (!skipLevel) ChangeMoneyAmount(MONEY_OPERATION::INCREASE_MONEY, ConstantsManager::PRIZE_FOR_COMPLETE_LEVEL);
        // A skipped level pays nothing, so no prize save follows: its completion and the skip's
        // charge are saved here, or a kill before the next save point would undo both.
        else SaveUnlessDebugMode();
    }
    if (engine::Image* cover = HideImage.get()) cover->SetEnabled(false);
    Notify(_completeLevelListeners, &ILevelCompletedListener::LevelCompleted);
}

engine::Routine GameController::PlaySuccessSound() {
    // The wait moves the sound to the next frame, after the win has been recorded and announced.
    co_await engine::NextFrame();
    SoundSettings::PlayAudioTwo(u"right_word");
}

// ---- listeners --------------------------------------------------------------------------

template <class Listener>
void GameController::Register(std::vector<ListenerEntry<Listener>>& list, Listener* listener) {
    if (!listener) return;
    ListenerEntry<Listener> entry;
    entry.listener = listener;
    // An engine object is also remembered through a weak reference, which lets Notify skip it once
    // it is gone. Any other listener is held as a bare pointer and must unregister before it dies.
    if (auto* object = dynamic_cast<engine::Object*>(listener)) {
        entry.object = object->weak_from_this();
        entry.isObject = true;
    }
    // Duplicates are not filtered: a listener registered twice is called twice for each event and
    // needs two unregister calls.
    list.push_back(std::move(entry));
}

template <class Listener>
void GameController::Unregister(std::vector<ListenerEntry<Listener>>& list, Listener* listener) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.listener == listener; });
    if (it != list.end()) list.erase(it);
}

template <class Listener>
void GameController::Notify(const std::vector<ListenerEntry<Listener>>& list, void (Listener::*call)()) {
    // The copy lets a listener register or unregister during its own call without disturbing the
    // loop. One added meanwhile waits for the next event, and a living one removed meanwhile is
    // still called this time.
    const auto snapshot = list;
    for (const auto& entry : snapshot) {
        if (entry.isObject) {
            const auto object = entry.object.lock();
            // A destroyed object may still be held in memory by someone, so an expired reference
            // and the destroyed mark are both tested.
            if (!object || object->IsDestroyed()) continue;
        }
        (entry.listener->*call)();
    }
}

void GameController::RegisterLevelCompletedListener(ILevelCompletedListener* listener) {
    Register(_completeLevelListeners, listener);
}

void GameController::RegisterWrongWordListener(IWrongWordListener* listener) { Register(_wrongWordListeners, listener); }

void GameController::UnregisterLevelCompletedListener(ILevelCompletedListener* listener) {
    Unregister(_completeLevelListeners, listener);
}

void GameController::UnregisterWrongWordListener(IWrongWordListener* listener) {
    Unregister(_wrongWordListeners, listener);
}

// ---- buttons ----------------------------------------------------------------------------

void GameController::UpdatePlayerCoins() {
    engine::Text* text = TitleCoins.get();
    DataManager* data = Data();
    // The tutorial layer has no coin title, so a missing text is normal here.
    if (!text || !data) return;
    std::u16string coins = engine::Utf8To16(std::to_string(data->GameData->CurrentPlayer->Coins));
    // This runs every frame, so the text is set only when the number has changed.
    if (text->text() != coins) text->SetText(std::move(coins));
}

void GameController::ClickOnNextLevel() {
    if (_leaving || !_curPlayer) return;
    // Stops at the largest int (a tampered save) instead of overflowing.
    if (_curPlayer->showInterstitial < std::numeric_limits<int>::max()) ++_curPlayer->showInterstitial;
    Interstitial_Cntrl* adverts = Interstitial_Cntrl::instance.get();
    // Nine is tested first because it is also a multiple of three. Presses 3 and 6 ask for the
    // advert without video, press 9 for the one with video, and then the count starts again from
    // 0, even when there is no advert object.
    if (_curPlayer->showInterstitial % 9 == 0) {
        if (adverts) adverts->ShowInterstitialVideo();
        _curPlayer->showInterstitial = 0;
    } else if (_curPlayer->showInterstitial % 3 == 0) {
        if (adverts) adverts->ShowInterstitialNoVideo();
    }
    // Saved after the count restarts: the next scene's data manager reads the state back, so a
    // restart saved later would be lost.
    SaveUnlessDebugMode();
    if (!_currentCategory) return;
    // A level still to be completed means loading the level scene again, where a new controller
    // picks it. With none left, the category's name is stored and the start scene follows.
    if (_currentCategory->GetCurrentLevel()) {
        LeaveFor(LEVEL_SCENE);
        return;
    }
    SaveUnlessDebugMode();
    // The first translation is stored whatever language is in use, so code that reads this key has
    // to compare it with that entry.
    if (!_currentCategory->TranslatableFields.empty() && _currentCategory->TranslatableFields[0])
        engine::PlayerPrefs::SetString(ConstantsManager::PP_COMPLETED_CATEGORY,
                                       engine::Utf16To8(_currentCategory->TranslatableFields[0]->Name));
    LeaveFor(ConstantsManager::START_SCENE);
}

void GameController::ClickOnBackButton() {
    if (_leaving) return;
    // The tutorial is played inside the start scene, so it ends by swapping layers there, with no
    // scene load.
    if (isTutorialMode) {
        AnalyticsEvents::SendEvent(ConstantsManager::TutorialStepFour);
        if (::TutorialController* tutorial = TutorialController.get())
            if (CursorCntrl* cursor = tutorial->CursorCntrl.get()) cursor->StopShowClickAnimation();
        // Set before SaveStateLetters runs below, so the save records that the tutorial is done.
        if (_curPlayer) _curPlayer->isTutorialModeDone = true;
        engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY,
                                    ConstantsManager::FIRST_LOAD_START_SCENE_FALSE);
        if (GameControllerStartScene* start = _gameControllerStartScene.get()) {
            if (engine::GameObject* layer = start->TutorialCanvas.get()) layer->SetActive(false);
            if (engine::GameObject* panel = start->MainCategoryPanel.get()) panel->SetActive(true);
            start->EnableUnnecessaryCategories();
            start->EnableInactiveButtons();
            if (engine::GameObject* fade = start->FadePanelMain.get()) {
                fade->SetActive(false);
                fade->transform()->SetSiblingIndex(7);
            }
        }
        if (::TutorialController* tutorial = TutorialController.get()) tutorial->HoldTapsAfterTheEnd();
        SaveStateLetters();
        return;
    }
    SaveStateLetters();
    engine::Engine* running = engine::Engine::Current();
    // The row is unregistered only if the scene change can happen. When the start scene is not in
    // the build, LeaveFor stays in the level, and the row still has to hear about wins and wrong
    // words.
    if (running && running->BuildIndexOf(ConstantsManager::START_SCENE) >= 0) {
        if (::WordLettersCntrl* row = WordLettersCntrl.get()) {
            UnregisterLevelCompletedListener(row);
            UnregisterWrongWordListener(row);
        }
    }
    LeaveFor(ConstantsManager::START_SCENE);
}

// Runs when the application quits as well as on the back button, so it has to cope with a start
// that found no level; nothing is written then.
void GameController::SaveStateLetters() {
    // The controller's lists are the level's own, so the level already holds the board.
    if (!_currentLevel) return;
    SaveUnlessDebugMode();
}
