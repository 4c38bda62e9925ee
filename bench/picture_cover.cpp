// The picture cover's CPU work on a 900 x 900 cover: opening one mask (what a tap costs), a
// frame with nothing to do, and the baseline of redoing the whole cover with six open masks
// (what restoring a level costs, and what every frame would cost without change tracking).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/InvertedMaskImage.h"

namespace {

struct CoverScene {
    engine::Engine engine;
    engine::InvertedMaskImage* cover = nullptr;
    std::vector<engine::CircleMask*> masks;

    CoverScene() {
        engine::Log::SetEcho(false);
        auto* coverObject = engine::GameObject::Create("Cover");
        coverObject->transform()->SetSize({900.f, 900.f});
        cover = coverObject->AddComponent<engine::InvertedMaskImage>();
        cover->SetCornerRadius(24.f);
        cover->SetEdgeSoftness(2.f);
        auto* container = engine::GameObject::Create("ContainerMask");
        cover->SetMaskContainer(container);
        for (int i = 0; i < 6; ++i) {
            auto* o = engine::GameObject::Create("Mask" + std::to_string(i), container->transform());
            const float d = i < 3 ? 203.1f : 304.66f;
            o->transform()->SetSize({d, d});
            o->transform()->SetPosition({-300.f + 120.f * static_cast<float>(i), 200.f - 80.f * static_cast<float>(i), 0.f});
            auto* mask = o->AddComponent<engine::CircleMask>();
            mask->SetEnabled(false);
            masks.push_back(mask);
        }
        cover->RefreshCover();
    }
};

void BM_OpenOneMask(benchmark::State& state) {
    CoverScene scene;
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        scene.masks[static_cast<size_t>(index)]->SetEnabled(false);
        scene.cover->RefreshCover();
        scene.masks[static_cast<size_t>(index)]->SetEnabled(true);
        state.ResumeTiming();
        scene.cover->RefreshCover();
    }
}
BENCHMARK(BM_OpenOneMask)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutChange(benchmark::State& state) {
    CoverScene scene;
    for (engine::CircleMask* mask : scene.masks) mask->SetEnabled(true);
    scene.cover->RefreshCover();
    for (auto _ : state) scene.cover->RefreshCover();
}
BENCHMARK(BM_FrameWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_RedoWholeCoverSixMasks(benchmark::State& state) {
    CoverScene scene;
    for (engine::CircleMask* mask : scene.masks) mask->SetEnabled(true);
    scene.cover->RefreshCover();
    float nudge = 0.f;
    for (auto _ : state) {
        // Moving the first mask a little forces the full pass.
        nudge = nudge == 0.f ? 0.5f : 0.f;
        scene.masks[0]->transform()->SetPosition({-300.f + nudge, 200.f, 0.f});
        scene.cover->RefreshCover();
    }
}
BENCHMARK(BM_RedoWholeCoverSixMasks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
