/*
 * Keeps listeners under rising ids and calls them from a copy, so a listener may add or remove
 * listeners, itself included, while Invoke is looping.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

int UiEvent::AddListener(Listener listener) {
    const int id = nextId_++;
    // An empty listener is not stored, since calling it would throw; its id is still used up, and
    // removing that id does nothing.
    if (listener) listeners_.emplace_back(id, std::move(listener));
    return id;
}

void UiEvent::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void UiEvent::RemoveAllListeners() { listeners_.clear(); }

void UiEvent::Invoke() const {
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Error(std::string("Tap handler failed: ") + e.what());
        } catch (...) {
            Log::Error("Tap handler failed");
        }
    }
}

} // namespace engine
