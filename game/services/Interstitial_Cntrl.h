#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Advertising.h"

// The interstitial adverts shown between levels: one advert of each kind kept loading or loaded,
// shown when the level controller asks, and replaced by a fresh one after each close.
class Interstitial_Cntrl : public engine::Component {
public:
    // The copy the level controller asks; empty while no copy is in a scene.
    inline static engine::Ref<Interstitial_Cntrl> instance{};

    // Shows the advert of that kind if one is loaded; otherwise nothing.
    virtual void ShowInterstitialNoVideo();
    virtual void ShowInterstitialVideo();

    std::string TypeName() const override { return "Interstitial_Cntrl"; }

    // The service's events, handed to the main thread.
    void OnInterstitialClosedNoVideo();
    void OnInterstitialClosed();
    void OnInterstitialOpened();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RequestInterstitial();
    static engine::AdRequest GetAdRequest();
    // A new advert of one kind for its unit, subscribed to that kind's close handler.
    std::shared_ptr<engine::InterstitialAd> Create(const std::string& unitId, void (Interstitial_Cntrl::*closed)());
    void Replace(std::shared_ptr<engine::InterstitialAd>& advert, const std::string& unitId,
                 void (Interstitial_Cntrl::*closed)());

    std::shared_ptr<engine::InterstitialAd> interstitialNoVideo{};
    std::shared_ptr<engine::InterstitialAd> interstitialVideo{};
};
