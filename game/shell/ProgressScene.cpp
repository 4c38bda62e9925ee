/*
 * Starts loading the next scene and, once a frame until the load is done, copies its progress to
 * the bar and the text; a missing one is skipped.
 */
#include "game/shell/ProgressScene.h"

#include <cmath>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Text.h"
#include "game/shell/RequireWired.h"

void ProgressScene::Start() {
    RequireWired(*this, {{"Scrollbar", Scrollbar}, {"LoadingText", LoadingText}});
    StartCoroutine(AsyncLoad());
}

std::u16string ProgressScene::PercentText(float progress) {
    const double share = static_cast<double>(progress) / 0.9;
    // A progress of 0.45 is half of 0.9 and shows "50%"; an infinite or NaN share shows "0%",
    // since lround has no usable result for it.
    const long percent = std::isfinite(share) ? std::lround(share * 100.0) : 0;
    return engine::Utf8To16(std::to_string(percent) + "%");
}

engine::Routine ProgressScene::AsyncLoad() {
    const auto load = engine::SceneManager::LoadSceneAsync(NEXT_SCENE);
    if (!load) co_return;
    while (!load->isDone) {
        if (engine::Bar* bar = Scrollbar.get()) bar->SetSize(load->progress / 0.9f);
        if (engine::Text* text = LoadingText.get()) text->SetText(PercentText(load->progress));
        co_await engine::NextFrame();
    }
}
