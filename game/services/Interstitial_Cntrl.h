#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The game's side of the interstitial adverts shown between levels. There is no advertising
// service in this build, so no advert is ever loaded and showing one does nothing.
class Interstitial_Cntrl : public engine::Component {
public:
    // The copy the level controller asks; empty while no copy is in a scene.
    inline static engine::Ref<Interstitial_Cntrl> instance{};

    // Shows the advert of that kind if one is loaded; otherwise nothing.
    virtual void ShowInterstitialNoVideo() {}
    virtual void ShowInterstitialVideo() {}

    std::string TypeName() const override { return "Interstitial_Cntrl"; }

protected:
    void Start() override;
};
