#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

// An animation state machine reduced to what the game uses: boolean parameters, each value of
// which may have a clip. The scene content gives the clips as functions that start a tween on
// the animated object. When a parameter takes a new value, the clip of the old value is killed
// where it stands and the clip of the new value starts; setting the value it already has does
// nothing. Switched off, the animator stops its clips; switched on again, it starts the clips of
// the values set so far.
class Animator : public Component {
public:
    using Clip = std::function<TweenPtr(GameObject* animated)>;

    void AddClip(const std::string& parameter, bool value, Clip clip);
    void SetBool(const std::string& parameter, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& parameter) const;
    // Every parameter that has a clip or was set, with its value.
    std::map<std::string, bool> Parameters() const;
    // The tween the parameter's current clip started, or null.
    TweenPtr RunningClip(const std::string& parameter) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { StopAll(); }

private:
    void StartClip(const std::string& parameter);
    void StopClip(const std::string& parameter);
    void StopAll();

    std::map<std::string, bool> values_;
    std::map<std::pair<std::string, bool>, Clip> clips_;
    std::map<std::string, TweenPtr> running_;
};

} // namespace engine
