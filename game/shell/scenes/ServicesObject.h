#pragma once

namespace engine {
class GameObject;
}

// The one kept object of the run, made by the loading scene: DontDestroyOnLoadM, the application
// services' start-up (FBAnalyticsManager) and the local adverts' overlay (LocalAdOverlay, whose
// "AdOverlay" child, when an advert shows, holds Card/Title, Card/Countdown, Card/CloseButton and
// Card/LearnMoreButton). Path from the root: "Services".
inline constexpr const char* kServicesObject = "Services";
engine::GameObject* BuildServicesObject();
