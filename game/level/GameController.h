#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}
class Category;
class ClickInterceptorForTutorialBottom;
class DataManager;
class DialogCntrl;
class DisplayingLetter;
class GameControllerStartScene;
class ILevelCompletedListener;
class IWrongWordListener;
class ImageManager;
class Level;
class Player;
class PoolController;
class PopupHost;
class TutorialController;
class WordLettersCntrl;

// Runs one level: picks the category's level, shows its picture, deals a fresh board or restores
// the saved one, judges the word in the answer cells, pays the prize, and leads on to the next
// level or back to the category list. Its letter lists are the level's own saved lists, so every
// move changes the saved board; it is written at the save points (hint, back, quit...).
//
// Also the coin, hint and skip operations of the level screen and the pop-ups around them.
class GameController : public engine::Component {
public:
    using LetterList = std::vector<std::shared_ptr<DisplayingLetter>>;

    // Where a tapped letter came from (ClickOnLetter).
    static constexpr int CLICK_WAS_IN_POOL = 1;
    static constexpr int CLICK_WAS_IN_CURRENT_SYMBOLS = 2;
    enum class MONEY_OPERATION : int { INCREASE_MONEY = 0, REDUCE_MONEY = 1 };
    // Cell places of the answer row.
    static constexpr int NUMBER_OF_CELLS = 10;
    static constexpr const char* LEVEL_SCENE = "TestPlay";

    // Scene references, set by the scene content.
    engine::Ref<engine::Image> MainImage = nullptr;
    // The cover over the picture; switched off when the level is solved or skipped.
    engine::Ref<engine::Image> HideImage = nullptr;
    engine::Ref<engine::Text> TitleCoins = nullptr;
    // The skip button's caption (a TextLocalization on its object).
    engine::Ref<engine::Text> SkipText = nullptr;
    engine::Ref<::WordLettersCntrl> WordLettersCntrl = nullptr;
    engine::Ref<PoolController> poolController = nullptr;
    engine::Ref<::ImageManager> ImageManager = nullptr;
    // The dimming layer under the open pop-up: an object with a button.
    engine::Ref<engine::GameObject> FadePanel = nullptr;
    engine::Ref<DialogCntrl> BankPanelMain = nullptr;
    engine::Ref<DialogCntrl> SkipLevelPanel = nullptr;
    engine::Ref<DialogCntrl> AlertNotEnoughMoney = nullptr;
    engine::Ref<DialogCntrl> AlertUseAHint = nullptr;
    engine::Ref<engine::Button> SkipButton = nullptr;
    engine::Ref<engine::Button> HintButton = nullptr;
    engine::Ref<engine::Button> RewardedButton = nullptr;
    engine::Ref<engine::Button> skipLevelTrue = nullptr;
    engine::Ref<engine::Button> HintButtonForPopup = nullptr;
    engine::Ref<DialogCntrl> PopupForInternetConnectionSceneTwo = nullptr;
    // Tutorial mode only; absent from the level scene.
    engine::Ref<::TutorialController> TutorialController = nullptr;
    engine::Ref<GameControllerStartScene> _gameControllerStartScene = nullptr;
    engine::Ref<ClickInterceptorForTutorialBottom> clickInterceptorForTutorialBottom = nullptr;

    // This is the tutorial level and the tutorial is not done yet.
    bool isTutorialMode = false;
    // The last hint was paid.
    bool isOperationValid = false;
    // The level has been skipped: once completed it pays nothing.
    bool skipLevel = false;

    // Creation: choose the category and the level, take their lists, lay out the answer row.
    void InitializationForGameController();
    // Deals a fresh board or restores the saved one.
    void StartIEnumeratorForGameController();
    // "Images/PackagesLevels/<categoryName>/<categoryName in lower case>_<levelId>" into image; a
    // missing picture leaves the widget as it is.
    void LoadImage(int levelId, std::u16string_view categoryName, engine::Image* image);

    const std::u16string& GetWinWord() const { return _winWord; }
    // The word's letters still to be placed, in word order.
    LetterList GetWinWordLetters() const;
    // Judges a full row, without regard to case, and tells the listeners.
    void CheckIfLevelCompleted(const std::u16string& wordFromBlocks);

    void RegisterLevelCompletedListener(ILevelCompletedListener* listener);
    void RegisterWrongWordListener(IWrongWordListener* listener);
    void UnregisterLevelCompletedListener(ILevelCompletedListener* listener);
    void UnregisterWrongWordListener(IWrongWordListener* listener);

    void UpdatePlayerCoins();
    // The next-level and back buttons.
    void ClickOnNextLevel();
    void ClickOnBackButton();
    // Saves the state with the board as it stands, unless in debug mode.
    void SaveStateLetters();

    // Dealing and moving letters.
    // Appends the word's letters and the decoys to the pool list and returns that list.
    LetterList& GetCharactersForPool();
    int GetNumberOfLettersInPool() const;
    void GenerateFakeLetters(LetterList& letters);
    void ClickOnLetter(const std::shared_ptr<DisplayingLetter>& l, int clickWasIn);
    // The first visible pool slot showing the letter's character; null when none does.
    engine::Transform* GetPositionOfLetterInPool(const std::shared_ptr<DisplayingLetter>& letter) const;

    // Coins.
    bool ChangeMoneyAmount(MONEY_OPERATION operation, int amount);
    // A paid tap on the picture: takes its coin when the balance allows. Does not save.
    bool BigClickOnImage();

    // Hints.
    void ShowAlertUseAHit();
    void HideAlertUseAHit();
    void ClickOnHint();
    // Reveals and locks the next letter of the word, without charging (a bought hint has paid).
    void ShowHintIsValidOperation();

    // Skipping.
    void ShowConformSkipLevel();
    void HideConformSkipLevel();
    void ClickOnSkipLevel();
    void FillAnswer();

    // The other pop-ups.
    void AlertNotEnoughMoneyHide();
    void HideAlertNotEnoughMoney();
    void ShowWarnigInternetConnectionSceneTwo();
    void HideWarnigInternetConnection();
    void ShowBankGameMain();
    void HideBankGame();

    // What the controller plays; tests and the tutorial read them.
    bool IsPlayable() const { return _playable; }
    const std::shared_ptr<Category>& CurrentCategory() const { return _currentCategory; }
    const std::shared_ptr<Level>& CurrentLevel() const { return _currentLevel; }
    const LetterList& LettersInWinWord() const { return _lettersInWinWord; }
    const LetterList& LettersInPool() const { return *_lettersInPool; }
    const LetterList& LettersInWordContainer() const { return *_lettersInWordContainer; }

    std::string TypeName() const override { return "GameController"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    template <class Listener>
    struct ListenerEntry {
        Listener* listener = nullptr;
        // Set when the listener is an engine object, so a destroyed one is passed over.
        std::weak_ptr<const engine::Object> object{};
        bool isObject = false;
    };
    template <class Listener>
    static void Register(std::vector<ListenerEntry<Listener>>& list, Listener* listener);
    template <class Listener>
    static void Unregister(std::vector<ListenerEntry<Listener>>& list, Listener* listener);
    template <class Listener>
    static void Notify(const std::vector<ListenerEntry<Listener>>& list, void (Listener::*call)());

    // Logs why play cannot start, leaves an empty board and goes back to the category list.
    void RefuseToStart(const std::string& why);
    std::string LevelDescription() const;
    void ShowLevelPicture();
    void ShowPackPicture(const std::u16string& packName, int index);
    engine::Routine PlaySuccessSound();
    // Loads the scene when this build has it; false (and a plain log line) when it does not.
    bool LeaveFor(const char* sceneName);
    void SaveUnlessDebugMode();
    DataManager* Data() const;

    // The first word letter, from the left, that the locked letters do not account for.
    std::shared_ptr<DisplayingLetter> NextHintTarget(const LetterList& lockedLetters) const;
    // Takes the pool letter showing the word letter's character (or the word letter itself when
    // none does) out of the pool and into the first empty cell.
    std::shared_ptr<DisplayingLetter> MoveWordLetterToCells(const std::shared_ptr<DisplayingLetter>& wordLetter,
                                                            bool lock);

    // Pop-ups: the fade panel belongs to the pop-up opened last.
    PopupHost* Popups() const;
    void OpenFadePanel(int siblingIndex, void (GameController::*close)());
    void ShowFadePanel(void (GameController::*close)());
    void HideFadePanel();
    // Hides the fade panel unless another pop-up has taken it since.
    std::function<void()> HideFadePanelLater();

    std::u16string _winWord = u"Canada";
    LetterList _lettersInWinWord = {};
    // Until a level is taken these are the controller's own empty lists.
    LetterList _ownPool = {};
    LetterList _ownCells = {};
    LetterList* _lettersInPool = &_ownPool;
    LetterList* _lettersInWordContainer = &_ownCells;
    std::vector<ListenerEntry<ILevelCompletedListener>> _completeLevelListeners = {};
    std::vector<ListenerEntry<IWrongWordListener>> _wrongWordListeners = {};
    std::shared_ptr<Category> _currentCategory = nullptr;
    std::shared_ptr<Level> _currentLevel = nullptr;
    engine::Ref<DataManager> _dataManager = nullptr;
    std::shared_ptr<Player> _curPlayer = nullptr;

    bool _initialised = false;
    bool _playable = false;
    // Solved in this scene (the level record may have been completed before, in the tutorial).
    bool _levelWon = false;
    // A scene load has been asked for; further presses wait for it.
    bool _leaving = false;
    bool _notEnoughMoneyShown = false;
};
