#pragma once
#include <string>

#include "engine/core/Component.h"

// The game's side of the rewarded videos. There is no advertising service in this build, so no
// video is ever loaded: the coins button opens the no-video pop-up of the scene it is in, the
// rewarded-hint button the level scene's.
class ShowRewarded : public engine::Component {
public:
    // The watch-a-video button of a coins panel.
    void ShowAdsToUser();
    // The rewarded-hint button of the level scene.
    void ShowAdsToUserForAHint();

    std::string TypeName() const override { return "ShowRewarded"; }

private:
    bool IsLoaded() const { return false; }
    void ShowNoVideo();
};
