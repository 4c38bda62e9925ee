/*
 * Clips are found by parameter and value together, while a started tween is kept under its
 * parameter alone, so a parameter has at most one recorded tween. A changed value stops that tween
 * before the next clip starts. Enabling starts clips from the stored values, and disabling empties
 * the running map.
 */
#include "engine/ui/Animator.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Animator::AddClip(const std::string& parameter, bool value, Clip clip) {
    clips_[{parameter, value}] = std::move(clip);
}

bool Animator::GetBool(const std::string& parameter) const {
    const auto it = values_.find(parameter);
    return it != values_.end() && it->second;
}

// A parameter never set reads as false, so a first SetBool(false) stores the value but starts no
// clip until the next enable.
void Animator::SetBool(const std::string& parameter, bool value) {
    const bool old = GetBool(parameter);
    values_[parameter] = value;
    if (old == value) return;
    StopClip(parameter);
    if (isActiveAndEnabled()) StartClip(parameter);
}

std::map<std::string, bool> Animator::Parameters() const {
    std::map<std::string, bool> all;
    for (const auto& [key, clip] : clips_) all.emplace(key.first, false);
    for (const auto& [parameter, value] : values_) all[parameter] = value;
    return all;
}

TweenPtr Animator::RunningClip(const std::string& parameter) const {
    const auto it = running_.find(parameter);
    return it == running_.end() ? nullptr : it->second;
}

void Animator::OnEnable() {
    for (const auto& [parameter, value] : values_)
        if (!running_.count(parameter)) StartClip(parameter);
}

void Animator::OnDisable() { StopAll(); }

void Animator::StartClip(const std::string& parameter) {
    const auto it = clips_.find({parameter, GetBool(parameter)});
    if (it == clips_.end() || !it->second) return;
    // A copy, so the function stays alive even if it replaces its own entry through AddClip while
    // it runs.
    const Clip clip = it->second;
    try {
        if (TweenPtr tween = clip(gameObject())) running_[parameter] = std::move(tween);
    } catch (const std::exception& e) {
        Log::Error("Animator clip '" + parameter + "' on '" + name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error("Animator clip '" + parameter + "' on '" + name() + "' failed");
    }
}

void Animator::StopClip(const std::string& parameter) {
    const auto it = running_.find(parameter);
    if (it == running_.end()) return;
    const TweenPtr tween = it->second;
    // Removed before Kill, so anything that runs during Kill no longer finds this tween under the
    // parameter.
    running_.erase(it);
    if (tween) tween->Kill();
}

void Animator::StopAll() {
    const auto running = std::move(running_);
    running_.clear();
    for (const auto& [parameter, tween] : running)
        if (tween) tween->Kill();
}

} // namespace engine
