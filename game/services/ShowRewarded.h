#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Advertising.h"

class GameController;
class GameControllerStartScene;

// The game's side of the rewarded videos: asks the advertising service for a video, shows one for
// coins or for a free hint, and pays when the service reports the reward. One in each scene; only
// the current scene's copy is subscribed to the shared video.
class ShowRewarded : public engine::Component {
public:
    // The watch-a-video button of a coins panel.
    void ShowAdsToUser();
    // The rewarded-hint button of the level scene.
    void ShowAdsToUserForAHint();

    std::string TypeName() const override { return "ShowRewarded"; }

    // The service's events, handed to the main thread.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(std::string message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(engine::AdReward reward);
    void HandleRewardBasedVideoLeftApplication();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RequestRewardBasedVideo();
    bool IsLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }
    void Show();
    void Unsubscribe();

    std::shared_ptr<engine::RewardBasedVideoAd> rewardBasedVideo{};
    std::string AppId{};
    std::string RewardedId{};
    int _sceneIndex = -1;
    bool ClickHintForRewarded = false;
    // Set when this copy shows a video and cleared by its first reward, so no video pays twice.
    bool _rewardDue = false;
    engine::Ref<GameControllerStartScene> _gameControllerStartScene{};
    engine::Ref<GameController> _gameController{};
    std::vector<std::function<void()>> _unsubscribe{};
};
