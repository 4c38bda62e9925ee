#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/categories/PackDownload.h"
#include "game/localization/CallbackList.h"

namespace engine {
class Bar;
class GameObject;
class Image;
class Text;
}
class Category;
class CategoryTranslatableField;
class DataManager;
class GameControllerStartScene;
class TextLocalization;

// The offer dialog of a locked category: it slides up with the category's picture, its title and
// a buy button whose caption names the price. The buy button leads through the start-scene
// controller's load-the-pack confirmation to BuyingProcess, which takes the coins and starts the
// download of the category's pictures.
//
// It holds ten title slots and ten caption slots, all hidden at rest: slot i belongs to the
// locked category at position i of the controller's closedCategories, so at most ten categories
// can be locked at a time.
class DialogWindow : public engine::Component {
public:
    // Seconds per slide.
    static constexpr float SPEED_ANIMATON = 0.34f;
    // The local y of the open dialog, and of the dialog at rest.
    static constexpr float MOVE_Y_COEF_CATEGORY_DETAILS = 100.f;
    static constexpr float HIDDEN_Y = -1700.f;
    static constexpr size_t SLOT_COUNT = 10;
    // The caption of every slot; the price is its parameter 0.
    static constexpr std::u16string_view BUTTON_KEY = u"get_category_for_coins_message";

    // Scene references, set by the scene content.
    // Button captions and titles, one per slot (at least SLOT_COUNT each), each with a TextLocalization.
    std::vector<engine::Ref<engine::Text>> Textinput = {};
    std::vector<engine::Ref<engine::Text>> DialogTitle = {};
    // The coin icon on the buy button.
    engine::Ref<engine::GameObject> IconCoinOnButton = nullptr;
    // The category's picture.
    engine::Ref<engine::Image> DialogFullImg = nullptr;
    engine::Ref<GameControllerStartScene> _gameControllerStartScene = nullptr;

    // Whether the last coin payment succeeded; before the first one it holds the scene's setting.
    bool buyLevel = false;
    // The text components of DialogTitle and Textinput, taken on the first frame.
    std::vector<engine::Ref<TextLocalization>> TextLocalizationDialogTitle = {};
    std::vector<engine::Ref<TextLocalization>> TextLocalizationButton = {};
    // The device has a network connection; refreshed every frame.
    bool isConnected = false;
    // The language name handed to the download.
    std::u16string lang = u"";
    // The download's bar, its percentage and the overlay that covers the screen meanwhile.
    engine::Ref<engine::Bar> Scrollbar = nullptr;
    engine::Ref<engine::Text> LoadingText = nullptr;
    engine::Ref<engine::GameObject> InterceptorForLoadPack = nullptr;
    // The list request's address; empty for the build's pack server and the list path.
    std::string URLGetImgList = {};

    // The category offered: set by the start-scene controller before opening, cleared when the
    // offer is over. A dialog without one charges nothing.
    const std::shared_ptr<Category>& CurrentCategory() const { return _currentCategory; }
    void CurrentCategory(std::shared_ptr<Category> category) { _currentCategory = std::move(category); }

    // Slides the dialog open for CurrentCategory with its picture, title, caption and coin icon.
    void ShowAnimForDialog();
    // Slides the dialog out; `callback` (may be empty) runs when it is out.
    void HideAnimForPopup(std::function<void()> callback = nullptr);
    // The buy button: the load-the-pack confirmation (an advert offer only reports the tap).
    void ClickOnBuyCategory();
    // The confirmation's button: pays for the category unless it is paid already, and starts its
    // download; without a network nothing is paid.
    void BuyingProcess();
    // Starts the download of the category's picture pack in `language`.
    void GetImageList(const std::u16string& namePictureForLevels, const std::u16string& language,
                      const std::shared_ptr<Category>& category);
    // Whether the category's pack is downloading now.
    bool IsDownloading(const Category* category) const { return _download.IsRunning(category); }

    std::string TypeName() const override { return "DialogWindow"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The offered category's slot: its price, its title and caption keys, shown.
    void CheckFieldName();
    // Every locked category's slot gets its price and keys again (on a language change).
    void CheckStartFieldName();
    void OnChangeLocalization();
    // The coin icon by the offer's kind.
    void CustomizeForFreeCategory();
    void CustomizeForHitOfferCategory();
    void CustomizeForCategoryWithDiscount();
    void CustomizeForDefaultCategory();
    // Steps 1 to 3 of a slot: the caption's price and both keys.
    void SetUpSlot(size_t slot, const Category& category, std::u16string_view titleKey);
    void TakeTextLocalizations();
    void Slide(float y, bool opening, std::function<void()> whenDone);
    void SetCoinIconShown(bool shown);
    DataManager* Data() const;

    PackDownload _download = {};
    std::shared_ptr<Category> _currentCategory = nullptr;
    std::shared_ptr<const CategoryTranslatableField> _categoryTranslatableField = nullptr;
    engine::Ref<DataManager> _dataManager = nullptr;
    engine::TweenPtr _slide = nullptr;
    bool _slideOpens = false;
    CallbackList::Id _localizationHandler = CallbackList::kNoId;
};
