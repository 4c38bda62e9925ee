// The offer dialog on the game's own scene: what it shows for each kind of offer and in which
// slot, the payment with its short-of-coins, no-connection and already-paid paths, that nothing
// is ever paid twice, and the advert offer that only reports its tap.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/categories/DialogWindow.h"
#include "game/categories/PackDownload.h"
#include "game/data/BuildSettings.h"
#include "game/localization/LocalizationManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/CheckIdDevice.h"
#include "support/LocalHttpServer.h"
#include "tests/scenes/CategorySelectionSceneFixture.h"

using namespace hub_scene_test;

namespace {

constexpr const char* kNature = "Природа";
constexpr const char* kCities = "Города";
// Nature and Cities are the locked tiles 3 and 4, at positions 0 and 1 of the locked list.
constexpr int kNatureTile = 3;
constexpr int kCitiesTile = 4;

const std::string kBuy = kOffer + "/BuyButton";
const std::string kCoinIcon = kBuy + "/IconCoinOnButton";
const std::string kConfirm = Popup("PopupForLoadPack") + "/PrimaryButton";

std::string Title(size_t slot) { return kOffer + "/DialogTitle" + std::to_string(slot); }
std::string Caption(size_t slot) { return kBuy + "/Textinput" + std::to_string(slot); }

// The pack server holds every list request until the test ends, so a paid category's download
// stays under way (its overlay up) while the offer is looked at.
class OfferTest : public CategorySelectionSceneTest {
public:
    OfferTest() {
        server.routes().Post(PackDownload::LIST_PATH, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            release.wait_for(lock, std::chrono::seconds(30), [this] { return ended; });
            res.status = 503;
        });
        EXPECT_TRUE(server.Start());
        BuildSettings::SetPackServerBaseUrl(server.Url(""));
    }
    ~OfferTest() override {
        AnalyticsEvents::SetSink(nullptr);
        BuildSettings::SetPackServerBaseUrl({});
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        release.notify_all();
        server.Stop();
    }

    DialogWindow* Dialog() const { return Controller()->OfferDialog(); }
    void OpenOffer(int tile) {
        ASSERT_TRUE(runner.Tap(LockedTile(tile)));
        runner.Seconds(0.4);
        ASSERT_FLOAT_EQ(Y(kOffer), DialogWindow::MOVE_Y_COEF_CATEGORY_DETAILS);
    }
    // The buy button, then the load-the-pack confirmation once it has arrived.
    void BuyAndConfirm() {
        ASSERT_TRUE(runner.Tap(kBuy));
        runner.Seconds(0.6);
        ASSERT_TRUE(Shown("PopupForLoadPack"));
        ASSERT_TRUE(runner.Tap(kConfirm));
    }
    bool Shown(const char* popup) const { return Y(Popup(popup)) == 0.f; }
    // The slots that are up, by name.
    std::vector<std::string> ShownSlots() const {
        std::vector<std::string> shown;
        for (size_t i = 0; i < DialogWindow::SLOT_COUNT; ++i)
            for (const std::string& path : {Title(i), Caption(i)})
                if (Active(path)) shown.push_back(path.substr(path.rfind('/') + 1));
        return shown;
    }
    // What the next scene reads back.
    static GameData Saved() {
        GameData saved;
        EXPECT_TRUE(GameDataJson::FromJson(engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA), saved));
        return saved;
    }
    static std::shared_ptr<Category> SavedCategory(const GameData& saved, int id) {
        for (const auto& category : saved.AllCategories)
            if (category->Id == id) return category;
        return nullptr;
    }
    static size_t PackLines() {
        size_t count = 0;
        for (const engine::Log::Line& line : engine::Log::Lines())
            count += line.text.find("picture pack") != std::string::npos;
        return count;
    }
    bool FadeGoneAfterTheSlides() {
        runner.Seconds(0.6);
        return !Active(kFade) && Y(kOffer) == DialogWindow::HIDDEN_Y && ShownSlots().empty();
    }

    lumivex::test::LocalHttpServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool ended = false;
};

TEST_F(OfferTest, EachOfferShowsItsPictureTitleAndPriceInItsOwnSlotAndTheCoinIconByItsKind) {
    Enter();
    struct Row {
        int tile;
        const char* picture;
        size_t slot;
        std::u16string title;
        std::u16string caption;
        bool coinIcon;
    };
    // FREE hides the coin icon, HIT_OFFER after it shows it again.
    const Row rows[] = {
        {kNatureTile, "Images/Categories/Природа", 0, u"Nature", u"Unlock for 0 coins", false},
        {kCitiesTile, "Images/Categories/Города", 1, u"Cities", u"Unlock for 150 coins", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tile);
        OpenOffer(row.tile);
        const std::string slot = std::to_string(row.slot);
        EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"DialogTitle" + slot, "Textinput" + slot}));
        EXPECT_EQ(TextAt(Title(row.slot)), row.title);
        EXPECT_EQ(TextAt(Caption(row.slot)), row.caption);
        EXPECT_EQ(Active(kCoinIcon), row.coinIcon);
        const auto* picture = At(kOffer + "/DialogFullImg")->GetComponent<engine::Image>()->sprite().get();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name(), row.picture);
        // The caption is the whole button's: the dialog stays on top of the fade panel.
        EXPECT_TRUE(OnTopAtCentreOf(kBuy, kBuy));
        ASSERT_TRUE(runner.Tap(kOffer + "/CloseButton"));
        EXPECT_TRUE(FadeGoneAfterTheSlides());
    }

    // A language change while the offer is up: the caption keeps its price in the new words.
    OpenOffer(kCitiesTile);
    LocalizationManager::Localization(u"Russian");
    runner.Frames(1);
    EXPECT_EQ(TextAt(Caption(1)), u"Открыть за 150 монет");
    EXPECT_EQ(TextAt(Title(1)), u"Города");
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

TEST_F(OfferTest, SlotIFollowsPositionIOfTheLockedListAfterAnotherCategoryLeftIt) {
    Enter();
    Controller()->ToPassThroughGCStartScene(CategoryNamed(kNature));
    runner.Frames(1);
    ASSERT_EQ(Controller()->closedCategories.front(), CategoryNamed(kCities));
    OpenOffer(kCitiesTile);
    EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"DialogTitle0", "Textinput0"}));
    EXPECT_EQ(TextAt(Caption(0)), u"Unlock for 150 coins");
    EXPECT_EQ(TextAt(Title(0)), u"Cities");
}

// Short of coins: the alert, nothing paid, and its button leads to the coins pop-up, which takes
// the alert's place. Enough: the coins go, the category is paid and saved but waits for its pack.
TEST_F(OfferTest, ConfirmingPaysWhenTheBalanceCoversThePriceAndShowsTheAlertWhenItDoesNot) {
    for (const int coins : {99, 100}) {
        SCOPED_TRACE(coins);
        engine::Log::Clear();
        Player().Coins = coins;
        CategoryNamed(kCities)->Price = 100;
        CategoryNamed(kCities)->CategorPurchased = false;
        Enter();
        OpenOffer(kCitiesTile);
        BuyAndConfirm();
        runner.Seconds(0.6);
        const auto cities = CategoryNamed(kCities);
        if (coins < 100) {
            EXPECT_EQ(Player().Coins, 99);
            EXPECT_FALSE(cities->CategorPurchased);
            EXPECT_EQ(PackLines(), 0u);
            EXPECT_TRUE(Shown("AlertNotEnough"));
            EXPECT_FALSE(Shown("PopupForLoadPack"));
            EXPECT_TRUE(OnTopAtCentreOf(Popup("AlertNotEnough"), Popup("AlertNotEnough")));
            ASSERT_TRUE(runner.Tap(Popup("AlertNotEnough") + "/PrimaryButton"));
            runner.Seconds(0.6);
            EXPECT_FALSE(Shown("AlertNotEnough"));
            EXPECT_TRUE(Shown("BankCategoryScreen"));
            EXPECT_EQ(At(kFade)->transform()->GetSiblingIndex(), 8);
            ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
            runner.Seconds(0.6);
            EXPECT_FALSE(Shown("BankCategoryScreen"));
            EXPECT_FALSE(Active(kFade));
            continue;
        }
        EXPECT_EQ(Player().Coins, 0);
        EXPECT_EQ(TextAt(kBalance), u"0");
        EXPECT_TRUE(cities->CategorPurchased);
        EXPECT_EQ(PackLines(), 1u);
        EXPECT_FALSE(Dialog()->CurrentCategory());
        EXPECT_TRUE(FadeGoneAfterTheSlides());
        // Paid and saved, and locked until its pictures are on the device.
        const GameData saved = Saved();
        EXPECT_TRUE(SavedCategory(saved, cities->Id)->CategorPurchased);
        EXPECT_EQ(saved.CurrentPlayer->Coins, 0);
        EXPECT_EQ(cities->CategoryState, ConstantsManager::StateOfCategories::HIT_OFFER);
        EXPECT_TRUE(Active(LockedTile(kCitiesTile)));
    }
}

// A category paid for on an earlier confirmation, whose download did not finish: no coins, the
// download again, and the screen undimmed as after a payment.
TEST_F(OfferTest, AnAlreadyPaidCategoryCostsNothingMoreAndTheFadePanelGoesWithTheDialog) {
    CategoryNamed(kCities)->CategorPurchased = true;
    Player().Coins = 20;
    Enter();
    OpenOffer(kCitiesTile);
    BuyAndConfirm();
    EXPECT_EQ(Player().Coins, 20);
    EXPECT_EQ(PackLines(), 1u);
    EXPECT_TRUE(FadeGoneAfterTheSlides());
    EXPECT_FALSE(Shown("PopupForLoadPack"));
    EXPECT_TRUE(SavedCategory(Saved(), CategoryNamed(kCities)->Id)->CategorPurchased);
    // The download's overlay takes the taps while the pictures come in.
    EXPECT_TRUE(Dialog()->IsDownloading(CategoryNamed(kCities).get()));
    EXPECT_TRUE(OnTopAtCentreOf(LockedTile(kNatureTile), "Canvas/GOCategoryScreen/InterceptorForLoadPack"));
}

TEST_F(OfferTest, WithoutANetworkConfirmingPaysNothingAndShowsTheNoConnectionPopUp) {
    Player().Coins = 500;
    Enter();
    OpenOffer(kCitiesTile);
    engine::DeviceInfo::SetNetworkReachable(false);
    runner.Frames(1);
    BuyAndConfirm();
    runner.Seconds(0.6);
    EXPECT_EQ(Player().Coins, 500);
    EXPECT_FALSE(CategoryNamed(kCities)->CategorPurchased);
    EXPECT_EQ(PackLines(), 0u);
    EXPECT_TRUE(Shown("PopupForInternetConnection"));
    EXPECT_FLOAT_EQ(Y(kOffer), DialogWindow::HIDDEN_Y);
    EXPECT_EQ(At(kFade)->GetComponent<engine::Button>()->onClick.ListenerCount(), 1u);
    ASSERT_TRUE(runner.TapAt({0.f, -900.f}));
    runner.Seconds(0.6);
    EXPECT_FALSE(Shown("PopupForInternetConnection"));
    EXPECT_FALSE(Active(kFade));
}

// Taps a finger can make: the confirmation twice, the confirmation as it slides away after the
// fade panel cancelled it, the buy button of a dialog sliding out or still sliding in.
TEST_F(OfferTest, NoSequenceOfTapsPaysTwiceOrPaysForACancelledOffer) {
    struct Row {
        const char* what;
        std::function<void(OfferTest&)> taps;
        int coinsLeft;
    };
    const std::vector<Row> rows = {
        {"a double confirmation",
         [](OfferTest& t) {
             t.BuyAndConfirm();
             t.runner.Seconds(0.1);
             // The download's overlay now takes the tap; a confirmation that got through anyway
             // finds the offer over and pays nothing.
             EXPECT_FALSE(engine::TapRouter::TapObject(t.At(kConfirm)).delivered);
             t.Dialog()->BuyingProcess();
         },
         250},
        {"a confirmation after the fade panel cancelled",
         [](OfferTest& t) {
             ASSERT_TRUE(t.runner.Tap(kBuy));
             t.runner.Seconds(0.6);
             ASSERT_TRUE(t.runner.TapAt({0.f, -900.f}));
             t.runner.Seconds(0.1);
             ASSERT_TRUE(engine::TapRouter::TapObject(t.At(kConfirm)).delivered);
         },
         400},
        {"a buy tap on the dialog sliding out",
         [](OfferTest& t) {
             ASSERT_TRUE(t.runner.TapAt({0.f, -900.f}));
             t.runner.Frames(2);
             ASSERT_TRUE(engine::TapRouter::TapObject(t.At(kBuy)).delivered);
             t.runner.Seconds(0.6);
             EXPECT_FALSE(t.Shown("PopupForLoadPack"));
         },
         400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engine::Log::Clear();
        Player().Coins = 400;
        CategoryNamed(kCities)->CategorPurchased = false;
        Enter();
        OpenOffer(kCitiesTile);
        row.taps(*this);
        runner.Seconds(0.6);
        EXPECT_EQ(Player().Coins, row.coinsLeft);
        EXPECT_EQ(PackLines(), row.coinsLeft == 400 ? 0u : 1u);
        EXPECT_FALSE(Active(kFade));
    }

    // The buy button tapped while the dialog still slides in: the dialog goes out and stays out.
    Player().Coins = 400;
    CategoryNamed(kCities)->CategorPurchased = false;
    Enter();
    ASSERT_TRUE(runner.Tap(LockedTile(kCitiesTile)));
    runner.Seconds(0.1);
    ASSERT_TRUE(engine::TapRouter::TapObject(At(kBuy)).delivered);
    runner.Seconds(0.6);
    EXPECT_FLOAT_EQ(Y(kOffer), DialogWindow::HIDDEN_Y);
    ASSERT_TRUE(Shown("PopupForLoadPack"));
    ASSERT_TRUE(runner.Tap(kConfirm));
    EXPECT_EQ(Player().Coins, 250);
}

// No shipped category is an advert offer: a fixture makes Cities one. Its buy button only
// reports the tap (never from a test device) and hides the coin icon; nothing is paid.
TEST_F(OfferTest, AnAdvertOffersBuyButtonReportsTheTapHidesTheCoinIconAndPaysNothing) {
    for (const bool testDevice : {false, true}) {
        SCOPED_TRACE(testDevice ? "a test device" : "a player's device");
        std::vector<std::string> events;
        CategoryNamed(kCities)->TypeOfPrice = ConstantsManager::TypeOfPrice::WATCH_AD;
        Enter();
        AnalyticsEvents::SetSink([&events](std::string_view name) { events.emplace_back(name); });
        if (testDevice) {
            engine::DeviceInfo::SetUniqueIdentifierOverride("team-phone");
            engine::GameObject::Create("CheckIdDevice")->AddComponent<CheckIdDevice>();
            CheckIdDevice::idDevices = {{"the team's phone", "team-phone"}};
            runner.Frames(1);
            ASSERT_TRUE(CheckIdDevice::IsTestDevice());
        }
        OpenOffer(kCitiesTile);
        ASSERT_TRUE(Active(kCoinIcon));
        ASSERT_TRUE(runner.Tap(kBuy));
        runner.Seconds(0.6);
        EXPECT_EQ(events, testDevice ? std::vector<std::string>{}
                                     : std::vector<std::string>{ConstantsManager::OpenWithDiscountCategory});
        EXPECT_FALSE(Active(kCoinIcon));
        EXPECT_FALSE(Shown("PopupForLoadPack"));
        EXPECT_FLOAT_EQ(Y(kOffer), DialogWindow::MOVE_Y_COEF_CATEGORY_DETAILS);
        EXPECT_EQ(Player().Coins, 100);
        EXPECT_FALSE(CategoryNamed(kCities)->CategorPurchased);
    }
}

} // namespace
