#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Progress of an asynchronous scene load: 0 to 0.9 while loading, 1 once activated.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    // When false, the load stops at 0.9 until it is set back to true.
    bool allowSceneActivation = true;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// Builds a scene's objects and wires their fields, like a scene file would.
using SceneBuilder = std::function<void()>;

// Scene registry and loading, over the running engine.
class SceneManager {
public:
    static void Register(std::string name, int buildIndex, SceneBuilder builder);
    // Replaces the scene at the end of the frame.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static SceneInfo GetActiveScene();
    static int sceneCountInBuildSettings();
};

} // namespace engine
