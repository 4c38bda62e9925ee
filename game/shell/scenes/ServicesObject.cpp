/*
 * Creates the object that carries the run's services and returns it once the engine has been told
 * to keep it on top.
 */
#include "game/shell/scenes/ServicesObject.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "game/services/FBAnalyticsManager.h"
#include "game/services/LocalAdOverlay.h"
#include "game/shell/DontDestroyOnLoadM.h"

engine::GameObject* BuildServicesObject() {
    engine::GameObject* services = engine::GameObject::Create(kServicesObject);
    // It has no canvas above it, so it takes the full reference size itself.
    services->transform()->SetSize({engine::Camera::kReferenceWidth, engine::Camera::kReferenceHeight});
    services->AddComponent<DontDestroyOnLoadM>();
    services->AddComponent<FBAnalyticsManager>();
    services->AddComponent<LocalAdOverlay>();
    engine::Engine::Require().KeepOnTop(services);
    return services;
}
