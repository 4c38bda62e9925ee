/*
 * Static front for the engine's scene registry and loading. Registering and loading go through
 * Engine::Require(), while the two queries use Engine::Current() and accept that no engine is
 * running.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    Engine::Require().RegisterScene(std::move(name), buildIndex, std::move(builder));
}
void SceneManager::LoadScene(const std::string& name) { Engine::Require().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Require().LoadScene(buildIndex); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Engine& e = Engine::Require();
    // Only the index form starts a load, so the name is resolved first on the same engine.
    return e.LoadSceneAsync(e.BuildIndexOf(name));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Require().LoadSceneAsync(buildIndex);
}
SceneInfo SceneManager::GetActiveScene() {
    const Engine* e = Engine::Current();
    // Without an engine the default SceneInfo has buildIndex -1, so IsValid() is false.
    return e ? e->activeScene() : SceneInfo{};
}
int SceneManager::sceneCountInBuildSettings() {
    const Engine* e = Engine::Current();
    return e ? e->SceneCount() : 0;
}

} // namespace engine
