#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}

// The loading scene's logo: after 2 s it fades out over 1 s, then the progress display shows.
class SplashFadeOutController : public engine::Component {
public:
    static constexpr float WAIT_SECONDS = 2.f;
    static constexpr float FADE_SECONDS = 1.f;

    engine::Ref<engine::Image> Logo = nullptr;
    // Hidden at start.
    engine::Ref<engine::GameObject> CurrentProgress = nullptr;

    std::string TypeName() const override { return "SplashFadeOutController"; }

protected:
    void Start() override;

private:
    engine::Routine FadeOut();
};
