/*
 * Answers a component's questions from its owning game object and passes its requests on to the
 * current engine. Without an owner the lookups give null or an empty name; without an engine,
 * enabling only sets the flag and stopping does nothing. Starting a coroutine needs both.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kNone;
    return owner_ ? owner_->name() : kNone;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, because OnComponentEnabledChanged reads the flag to choose
    // between OnEnable and OnDisable.
    enabled_ = enabled;
    if (Engine* e = Engine::Current()) e->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Routine routine) {
    // An inactive object is refused because its routines are stopped on deactivation, and nothing
    // would stop one begun later.
    if (!owner_ || IsDestroyPending() || !owner_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return Engine::Require().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) {
    if (Engine* e = Engine::Current()) e->StopRoutine(id);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace engine
