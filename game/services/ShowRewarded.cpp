/*
 * Start fetches the service's rewarded video, requests a load, finds the current scene's
 * controller and subscribes the handlers; OnDestroy undoes the subscriptions. A button press
 * either shows a loaded video or has the scene's controller warn the player. Payment is separate
 * from showing: the reward event arrives later on the main thread, where one flag decides whether
 * anything is due and another whether it is a hint or coins. A close requests the next video.
 */
#include "game/services/ShowRewarded.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/categories/GameControllerStartScene.h"
#include "game/data/BuildSettings.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/level/GameController.h"
#include "game/services/OnMainThread.h"

namespace {

constexpr int kStartSceneIndex = 1;
constexpr int kLevelSceneIndex = 2;

// Returns the call that undoes the subscription. It captures the event by reference, so the video
// must outlive it; the shared pointer this component holds sees to that.
template <class... Args>
std::function<void()> Subscribe(engine::ServiceEvent<Args...>& event, std::function<void(Args...)> handler) {
    const int id = event.Subscribe(std::move(handler));
    return [&event, id] { event.Unsubscribe(id); };
}

} // namespace

void ShowRewarded::Start() {
    ClickHintForRewarded = false;
    AppId = std::string(BuildSettings::kAdAppId);
    engine::AdvertisingService& service = engine::AdvertisingService::Current();
    service.Initialize(AppId);
    rewardBasedVideo = service.RewardBasedVideo();
    RequestRewardBasedVideo();

    // Only the controller of the current scene is looked up. The other reference stays null, and
    // later code relies on that to skip what does not belong to the scene.
    _sceneIndex = engine::SceneManager::GetActiveScene().buildIndex;
    if (_sceneIndex == kLevelSceneIndex) {
        if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameControllerGame"))
            _gameController = holder->GetComponent<GameController>();
    } else if (_sceneIndex == kStartSceneIndex) {
        if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameController"))
            _gameControllerStartScene = holder->GetComponent<GameControllerStartScene>();
    }

    // With no video there is nothing to subscribe to, and IsLoaded stays false, so the buttons
    // lead to the warning.
    if (!rewardBasedVideo) return;
    engine::RewardBasedVideoAd& video = *rewardBasedVideo;
    _unsubscribe = {
        Subscribe(video.OnAdLoaded, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoLoaded)),
        Subscribe(video.OnAdFailedToLoad, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoFailedToLoad)),
        Subscribe(video.OnAdOpening, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoOpened)),
        Subscribe(video.OnAdStarted, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoStarted)),
        Subscribe(video.OnAdRewarded, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoRewarded)),
        Subscribe(video.OnAdClosed, OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoClosed)),
        Subscribe(video.OnAdLeavingApplication,
                  OnMainThread(this, &ShowRewarded::HandleRewardBasedVideoLeftApplication)),
    };
}

void ShowRewarded::OnDestroy() { Unsubscribe(); }

void ShowRewarded::Unsubscribe() {
    // The shared video keeps its handlers beyond this scene, so they go with this copy.
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
    // Emptying the list makes a second call harmless.
    _unsubscribe.clear();
}

void ShowRewarded::RequestRewardBasedVideo() {
    RewardedId = std::string(BuildSettings::kRewardedUnitId);
    engine::AdRequest request;
    for (std::string_view id : BuildSettings::kAdTestDevices) request.AddTestDevice(std::string(id));
    request.AddTestDevice(engine::AdvertisingService::kSimulator);
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(request, RewardedId);
}

// Callers must have seen IsLoaded return true, because the pointer is not checked here. The flag
// is set before the video is shown so that its reward finds a payment due.
void ShowRewarded::Show() {
    _rewardDue = true;
    rewardBasedVideo->Show();
}

void ShowRewarded::ShowAdsToUser() {
    if (IsLoaded()) {
        Show();
        return;
    }
    // The start scene has its own controller for the warning. Elsewhere the level controller is
    // asked, and where it is null nothing happens.
    if (_sceneIndex == kStartSceneIndex) {
        if (GameControllerStartScene* start = _gameControllerStartScene.get()) start->ShowWarnigInternetConnection();
        return;
    }
    if (GameController* game = _gameController.get()) game->ShowWarnigInternetConnectionSceneTwo();
}

void ShowRewarded::ShowAdsToUserForAHint() {
    if (!IsLoaded()) {
        if (GameController* game = _gameController.get()) game->ShowWarnigInternetConnectionSceneTwo();
        return;
    }
    Show();
    ClickHintForRewarded = true;
}

// Only logs: whether a video can be shown is asked of the video itself at each press, not
// remembered from this event.
void ShowRewarded::HandleRewardBasedVideoLoaded() { engine::Log::Info("HandleRewardBasedVideoLoaded event received"); }

void ShowRewarded::HandleRewardBasedVideoFailedToLoad(std::string message) {
    engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void ShowRewarded::HandleRewardBasedVideoOpened() { engine::Log::Info("HandleRewardBasedVideoOpened event received"); }

void ShowRewarded::HandleRewardBasedVideoStarted() { engine::Log::Info("HandleRewardBasedVideoStarted event received"); }

void ShowRewarded::HandleRewardBasedVideoLeftApplication() {
    engine::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

void ShowRewarded::HandleRewardBasedVideoClosed() {
    engine::Log::Info("HandleRewardBasedVideoClosed event received");
    // The same video object is loaded again rather than replaced, so the subscriptions made in
    // Start still serve the next showing.
    RequestRewardBasedVideo();
}

// The reward the service reports is ignored; the game pays its own fixed prize.
void ShowRewarded::HandleRewardBasedVideoRewarded(engine::AdReward) {
    // A second reward for the same showing, in whatever order it comes with the close, pays nothing.
    if (!_rewardDue) return;
    _rewardDue = false;
    // This branch returns before the coins are added, so one reward gives either a hint or coins,
    // not both.
    if (ClickHintForRewarded) {
        if (GameController* game = _gameController.get()) game->ShowHintIsValidOperation();
        ClickHintForRewarded = false;
        return;
    }
    if (DataManager* data = DataManager::I()) data->AddPrize(ConstantsManager::PRIZE_FOR_REWARDED_VIDEO);
    // The reference is set only in the start scene, so in other scenes the coins are added without
    // this display update.
    if (GameControllerStartScene* start = _gameControllerStartScene.get()) start->UpdatePlayerCoins();
}
