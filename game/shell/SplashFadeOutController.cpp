/*
 * A coroutine waits, then starts the logo's fade and ends; the end of the fade shows the progress
 * object.
 */
#include "game/shell/SplashFadeOutController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/RequireWired.h"

void SplashFadeOutController::Start() {
    RequireWired(*this, {{"Logo", Logo}, {"CurrentProgress", CurrentProgress}});
    StartCoroutine(FadeOut());
}

engine::Routine SplashFadeOutController::FadeOut() {
    co_await engine::Seconds(WAIT_SECONDS);
    engine::Image* logo = Logo.get();
    if (!logo) co_return;
    // The fade outlives this routine, so its callback holds a Ref and tests it: the component may
    // be gone by then.
    const engine::Ref<SplashFadeOutController> self(this);
    engine::Tweens::DOFade(logo, 0.f, FADE_SECONDS)->OnComplete([self] {
        if (SplashFadeOutController* splash = self.get())
            if (engine::GameObject* progress = splash->CurrentProgress.get()) progress->SetActive(true);
    });
}
