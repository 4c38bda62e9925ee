#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Bar;
class GameObject;
class Text;
}

// Loads a scene by its place in the scene list behind a loading screen. Nothing in the game
// calls it; a button of a scene may.
class ScenesManager : public engine::Component {
public:
    // The last one created.
    static ScenesManager* I() { return _instance.get(); }

    engine::Ref<engine::GameObject> LoadingScreen = nullptr;
    engine::Ref<engine::Bar> Slider = nullptr;
    engine::Ref<engine::Text> ProgressText = nullptr;

    void LoadLevel(int sceneIndex);

    std::string TypeName() const override { return "ScenesManager"; }

protected:
    void Awake() override { _instance = this; }

private:
    engine::Routine LoadAsynchronously(int sceneIndex);

    inline static engine::Ref<ScenesManager> _instance{};
};
