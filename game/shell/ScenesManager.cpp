/*
 * Runs the load as a coroutine: it shows the loading screen, updates the bar and text once a
 * frame, and hides the screen when the load is done.
 */
#include "game/shell/ScenesManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Text.h"

void ScenesManager::LoadLevel(int sceneIndex) { StartCoroutine(LoadAsynchronously(sceneIndex)); }

engine::Routine ScenesManager::LoadAsynchronously(int sceneIndex) {
    // The engine has one scene at a time: the loaded scene replaces this one, loading screen and all.
    const auto load = engine::SceneManager::LoadSceneAsync(sceneIndex);
    // Without a load the loading screen is never shown, so nothing has to hide it again.
    if (!load) co_return;
    if (engine::GameObject* screen = LoadingScreen.get()) screen->SetActive(true);
    while (!load->isDone) {
        // A progress of 0.45 gives 0.5; anything past 0.9 stays at 1.
        const float p = std::clamp(load->progress / 0.9f, 0.f, 1.f);
        if (engine::Bar* slider = Slider.get()) slider->SetValue(p);
        if (engine::Text* text = ProgressText.get()) text->SetText(engine::Utf8To16(std::to_string(std::lround(p))));
        co_await engine::NextFrame();
    }
    if (engine::GameObject* screen = LoadingScreen.get()) screen->SetActive(false);
}
