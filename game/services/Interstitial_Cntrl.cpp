/*
 * Keeps two adverts, one per unit, going through the same cycle. A copy that starts while no other
 * is registered claims the shared instance, initialises the service, then creates and loads both
 * adverts. Showing does nothing until a load has finished. A close event, carried to the main
 * thread, discards that advert and loads its successor.
 */
#include "game/services/Interstitial_Cntrl.h"

#include "engine/core/GameObject.h"
#include "game/data/BuildSettings.h"
#include "game/services/OnMainThread.h"

namespace {
const std::string& NoVideoUnit() {
    static const std::string unit(BuildSettings::kInterstitialNoVideoUnitId);
    return unit;
}
const std::string& VideoUnit() {
    static const std::string unit(BuildSettings::kInterstitialVideoUnitId);
    return unit;
}
} // namespace

void Interstitial_Cntrl::Start() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // Another copy already holds the adverts. Returning before the requests keeps this one
        // from loading a second pair.
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::AdvertisingService::Current().Initialize(std::string(BuildSettings::kAdAppId));
    RequestInterstitial();
}

void Interstitial_Cntrl::OnDestroy() {
    // The service may still raise events for these; the handlers find this copy gone.
    interstitialNoVideo.reset();
    interstitialVideo.reset();
}

engine::AdRequest Interstitial_Cntrl::GetAdRequest() {
    engine::AdRequest request;
    // Identifiers of exactly 40 characters are left out; those of other lengths are passed on.
    for (std::string_view id : BuildSettings::kAdTestDevices)
        if (id.size() != 40) request.AddTestDevice(std::string(id));
    request.AddTestDevice(engine::AdvertisingService::kSimulator);
    return request;
}

std::shared_ptr<engine::InterstitialAd> Interstitial_Cntrl::Create(const std::string& unitId,
                                                                    void (Interstitial_Cntrl::*closed)()) {
    // The service may return no advert, so callers must check the result before loading or showing
    // it.
    std::shared_ptr<engine::InterstitialAd> advert = engine::AdvertisingService::Current().CreateInterstitial(unitId);
    if (advert) advert->OnAdClosed.Subscribe(OnMainThread(this, closed));
    return advert;
}

void Interstitial_Cntrl::RequestInterstitial() {
    interstitialNoVideo = Create(NoVideoUnit(), &Interstitial_Cntrl::OnInterstitialClosedNoVideo);
    interstitialVideo = Create(VideoUnit(), &Interstitial_Cntrl::OnInterstitialClosed);
    if (interstitialVideo) interstitialVideo->OnAdOpening.Subscribe(OnMainThread(this, &Interstitial_Cntrl::OnInterstitialOpened));
    // Loading starts only after the handlers are attached, so a load cannot raise an event ahead
    // of its subscription.
    const engine::AdRequest request = GetAdRequest();
    if (interstitialNoVideo) interstitialNoVideo->LoadAd(request);
    if (interstitialVideo) interstitialVideo->LoadAd(request);
}

// The advert is a reference to the member, so the assignment fills the same slot. Handing the same
// close handler to the successor lets the next close replace it in turn.
void Interstitial_Cntrl::Replace(std::shared_ptr<engine::InterstitialAd>& advert, const std::string& unitId,
                                 void (Interstitial_Cntrl::*closed)()) {
    if (advert) advert->Destroy();
    advert = Create(unitId, closed);
    if (advert) advert->LoadAd(GetAdRequest());
}

void Interstitial_Cntrl::OnInterstitialClosedNoVideo() {
    Replace(interstitialNoVideo, NoVideoUnit(), &Interstitial_Cntrl::OnInterstitialClosedNoVideo);
}

void Interstitial_Cntrl::OnInterstitialClosed() {
    Replace(interstitialVideo, VideoUnit(), &Interstitial_Cntrl::OnInterstitialClosed);
}

void Interstitial_Cntrl::OnInterstitialOpened() {}

void Interstitial_Cntrl::ShowInterstitialNoVideo() {
    if (interstitialNoVideo && interstitialNoVideo->IsLoaded()) interstitialNoVideo->Show();
}

void Interstitial_Cntrl::ShowInterstitialVideo() {
    if (interstitialVideo && interstitialVideo->IsLoaded()) interstitialVideo->Show();
}
