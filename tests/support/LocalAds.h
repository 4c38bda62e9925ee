#pragma once
// Sets up the local advertising service for a test, as the game's command line would.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/LocalAdvertising.h"
#include "game/data/BuildSettings.h"
#include "support/FrameLoop.h"

namespace test_support {

inline engine::LocalAdvertising& LocalAds() { return engine::LocalAdvertising::Shared(); }

// The fill as the --ads option writes it, with the video interstitial's unit as the game sets it up.
inline void UseLocalAds(const std::string& behaviour) {
    LocalAds().SetBehaviour(*engine::LocalAdvertising::ParseBehaviour(behaviour, nullptr));
    LocalAds().SetVideoInterstitialUnit(std::string(BuildSettings::kInterstitialVideoUnitId));
}

// Lets the service's worker raise everything it was handed, then runs the frame that hands the
// events to the game's handlers. The events come from the worker thread, as in the game.
inline void DeliverAdEvents(engine::Engine& engine) {
    LocalAds().WaitForDeliveries(std::chrono::seconds(5));
    engine.Tick(1.0 / 60.0);
}

} // namespace test_support
