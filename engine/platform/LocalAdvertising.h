#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Advertising.h"

namespace engine {

class LocalRewardedVideo;
class LocalInterstitial;

// An advertising service that plays its own adverts: the game draws what Shown() reports as a
// full-screen overlay and calls Close() from its close button. Loads take kLoadSeconds and
// countdowns run on the game clock (frame time), so headless runs are exact; every event is raised
// on the service's own worker thread, as a real service does.
class LocalAdvertising : public AdvertisingService {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kRewardedSeconds = 5.0;
    static constexpr double kVideoInterstitialSeconds = 5.0;

    // How loads end.
    enum class Fill {
        Always, // every load fills
        Never,  // no load ever completes and nothing is raised
        Fail,   // every load fails with the behaviour's message
        Random, // each load fills, fails or never completes, drawn from a generator seeded with `seed`
    };
    struct Behaviour {
        Fill fill = Fill::Always;
        std::string message = "No fill";
        uint32_t seed = 0;
    };
    // "filled", "never", "fail" or "fail:MESSAGE", "random:SEED". Nullopt with *error otherwise.
    static std::optional<Behaviour> ParseBehaviour(std::string_view text, std::string* error);

    enum class Kind { None, RewardedVideo, Interstitial, InterstitialVideo };
    // The advert on the screen.
    struct Showing {
        Kind kind = Kind::None;
        // Until the reward is paid (rewarded) or the close button comes (video interstitial).
        double secondsLeft = 0.0;
        bool canClose = false;
        bool rewarded = false;
        // A new number for every advert shown.
        uint64_t serial = 0;
    };

    // The one local service of the process.
    static LocalAdvertising& Shared();

    void SetBehaviour(Behaviour behaviour);
    const Behaviour& behaviour() const { return _behaviour; }
    // Interstitials created for this unit are the video kind.
    void SetVideoInterstitialUnit(std::string unitId);

    Showing Shown() const { return _shown; }
    // The overlay's close button; early on a rewarded video it pays nothing, and a video
    // interstitial stays until its countdown ends.
    void Close();
    // The overlay's "learn more" button: the advert would open its page.
    void LeaveApplication();

    // Blocks until every event handed to the worker thread has been raised; false on timeout.
    bool WaitForDeliveries(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Back to a fresh service: adverts, subscribers, timers and the behaviour are dropped.
    void Reset();

    // The recent requests (unit id and test-device count), newest last.
    struct LoadRecord {
        std::string unitId;
        std::size_t testDevices = 0;
    };
    const std::vector<LoadRecord>& loads() const { return _loads; }
    const std::string& appId() const { return _appId; }

    void Initialize(const std::string& appId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

    struct Impl;

    // The adverts' own view of the screen.
    Showing& ShownRef() { return _shown; }

private:
    LocalAdvertising();
    ~LocalAdvertising() override;

    std::unique_ptr<Impl> _impl;
    Behaviour _behaviour;
    Showing _shown;
    std::string _appId;
    std::vector<LoadRecord> _loads;
};

} // namespace engine
