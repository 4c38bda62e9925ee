#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class CanvasInput;
class GameObject;
class Image;
class Sprite;
class Text;
}
class Category;
class CategoryList;
class CursorCntrl;
class DataManager;
class DialogCntrl;
class DialogWindow;
class PopupHost;
class Player;
class ProgressCategoryCntrl;
class ProgressCntrl;

// The category-selection scene's controller, on the object tagged "GameController": it sorts the
// categories into the opened and the locked list, shows the balance, opens the details panel of a
// tapped opened category or the offer dialog of a locked one, starts a level, opens and closes the
// pop-ups over the scene's one fade panel, and watches the network.
class GameControllerStartScene : public engine::Component {
public:
    using CategoryVector = std::vector<std::shared_ptr<Category>>;

    // Scene references, set by the scene content.
    // The initial screen (logo and play button), shown on the very first start.
    engine::Ref<engine::GameObject> PanelInitialScreen = nullptr;
    engine::Ref<engine::GameObject> GOCategoryScreen = nullptr;
    // The category screen's input receiver, switched on when the screen is first shown.
    engine::Ref<engine::CanvasInput> GRCategoryScreen = nullptr;
    // The initial screen's logo per language group: 1 for Russian, Ukrainian and Belarusian
    // devices, 0 for all others.
    std::vector<std::shared_ptr<engine::Sprite>> LogoLocal = {};
    engine::Ref<engine::Image> Logo = nullptr;
    // The play button's animation; switched off when the category screen opens.
    engine::Ref<engine::Animator> PlayGameAnim = nullptr;
    // Images of the opened list, hidden during the tutorial's category step.
    engine::Ref<engine::Image> EmptyWhiteLineElement = nullptr;
    engine::Ref<engine::Image> Arrow = nullptr;
    engine::Ref<engine::Image> OpenCategoryListImage = nullptr;
    engine::Ref<engine::GameObject> MainCategoryPanel = nullptr;
    // The tutorial layer.
    engine::Ref<engine::GameObject> TutorialCanvas = nullptr;
    // Carries the details panel (ProgressCategoryCntrl).
    engine::Ref<engine::GameObject> CategoryDetailsBlock = nullptr;
    // Carries the offer dialog (DialogWindow).
    engine::Ref<engine::GameObject> CategoryPopupBlock = nullptr;
    // Hidden while the details panel is shown.
    engine::Ref<engine::GameObject> PanelCloseCategoryInner = nullptr;
    engine::Ref<engine::GameObject> YourPackages = nullptr;
    // The scene's dimming layer under the open pop-up: an object with a button and the PopupHost
    // that every pop-up opens and closes through.
    engine::Ref<engine::GameObject> FadePanelMain = nullptr;
    engine::Ref<DialogCntrl> SettingsPanelForCategoriesScreen = nullptr;
    engine::Ref<DialogCntrl> BankCategoryScreen = nullptr;
    // The locked and the opened tile lists.
    engine::Ref<CategoryList> CloseCategoryList = nullptr;
    engine::Ref<CategoryList> OpenCategoryList = nullptr;
    engine::Ref<engine::Text> CoinsForCategoryScreen = nullptr;
    // The details panel's completion number and bar; the tiles feed it.
    engine::Ref<ProgressCntrl> progressCntrl = nullptr;
    // The opened tiles' container; the guide cursor points into it.
    engine::Ref<engine::GameObject> OpenedContainerCategory = nullptr;
    // Its object swaps places with BackButtonLb's while the details panel is shown.
    engine::Ref<engine::Button> SettingsButton = nullptr;
    engine::Ref<engine::Button> BackButtonLb = nullptr;
    engine::Ref<engine::Button> PlusButton = nullptr;
    engine::Ref<::CursorCntrl> CursorCntrl = nullptr;
    engine::Ref<DialogCntrl> PopupForRateMe = nullptr;
    engine::Ref<DialogCntrl> PopupForInternetConnection = nullptr;
    engine::Ref<DialogCntrl> AlertNotEnough = nullptr;
    engine::Ref<DialogCntrl> PopupForLoadPack = nullptr;

    // The categories in state OPENED, and all others, in the order of AllCategories.
    CategoryVector openedCategories = {};
    CategoryVector closedCategories = {};
    // The network is reachable; refreshed every frame.
    bool isConnected = false;

    // A tile's tap: the details panel of an opened category, the offer dialog of any other.
    void ClickOnCategory(const std::shared_ptr<Category>& currentCategory);
    void ShowCategoryDetails(const std::shared_ptr<Category>& category);
    // The details panel's back button.
    void HideCategoryDetails();
    // The opened tiles ignore taps for a second.
    void GetBoolFromClickCategory();
    // Stores the category's key under "CurrentCategory" and loads the level scene.
    void ClickOnPlayCategory(const std::shared_ptr<Category>& choosenCategory);
    void UpdatePlayerCoins();
    // The initial screen's play button.
    void ShowCategoryContainer();
    // A category whose pack is now on the device moves from the locked list to the opened list.
    void ToPassThroughGCStartScene(const std::shared_ptr<Category>& CurrentCategory);
    // The end of the tutorial: the opened tiles come back, and the buttons it had locked.
    void EnableUnnecessaryCategories();
    void EnableInactiveButtons();
    // Hides the offer dialog's title and caption slots.
    void DisableDuplicateText();

    // Pop-ups. Each opening one binds the fade panel to its closing one.
    void ShowSettingsMain();
    void HideSettingsInCategoryList();
    void HideSetting();
    void ShowRateMePopup();
    void HideRateMePopup();
    // The rate-me pop-up's button: the store page when online, the no-connection pop-up when not.
    void GoToPlayMarket();
    void ShowBankMain();
    void HideBankMain();
    void ShowAlertNotEnoughMoney();
    void HideAlertNotEnoughMoney();
    void ShowWarnigInternetConnection();
    void HideWarnigInternetConnection();
    void ShowPopupLoadPack();
    void HidePopupLoadPack();
    void HideDialogWindowCategory();
    void HideDialogNotMoney();

    // The components on CategoryDetailsBlock, CategoryPopupBlock and FadePanelMain; null when missing.
    ProgressCategoryCntrl* DetailsPanel() const;
    DialogWindow* OfferDialog() const;
    PopupHost* Fade() const;
    const CategoryVector& AllCategoriesSorted() const { return _curCategories; }

    std::string TypeName() const override { return "GameControllerStartScene"; }

protected:
    void Start() override;
    void Update() override;

private:
    void CheckWiring() const;
    void ChooseLogo();
    // The tutorial's category step: the cursor on the tutorial tile, the rest dimmed or untappable.
    void ShowTutorialCategoryStep();
    void SortCategories();
    // The details panel shows the category; the settings button gives way to the back button.
    void SwapToBackButton();
    // The fade panel's tap: one of this controller's operations, unless the controller is gone by then.
    std::function<void()> Later(void (GameControllerStartScene::*operation)());
    // Show the fade panel (at `childPosition`, -1 keeps its place) and bind it to `close`; or only bind it.
    void OpenFade(void (GameControllerStartScene::*close)(), int childPosition = -1);
    void RebindFade(void (GameControllerStartScene::*close)());
    void MoveFade(int childPosition);
    // A closing slide's completion: hides the fade panel unless another pop-up has taken it since.
    std::function<void()> HideFadeLater();
    DataManager* Data() const;

    engine::Ref<DataManager> _dataManager = nullptr;
    CategoryVector _curCategories = {};
    std::shared_ptr<Player> _curPlayer = nullptr;
    // A scene load has been asked for; further presses wait for it.
    bool _leaving = false;
};
