#pragma once
#include <functional>
#include <initializer_list>

#include "engine/core/Ref.h"

namespace engine {
class Component;
}

// One field a component needs from its scene, and whether the scene set it.
struct WiredField {
    template <class T>
    WiredField(const char* fieldName, const engine::Ref<T>& reference)
        : name(fieldName), present(reference.get() != nullptr) {}
    template <class Signature>
    WiredField(const char* fieldName, const std::function<Signature>& function)
        : name(fieldName), present(static_cast<bool>(function)) {}
    WiredField(const char* fieldName, bool isPresent) : name(fieldName), present(isPresent) {}

    const char* name = "";
    bool present = false;
};

// Logs one error line for each field the scene left unset, naming the component and its object,
// so a scene built without a reference says so on its first frame instead of failing quietly on
// a later tap. True when every field is set.
bool RequireWired(const engine::Component& component, std::initializer_list<WiredField> fields);
