#pragma once
#include <initializer_list>

namespace engine {
class Component;
}

// A scene reference a controller cannot work without, and whether the scene content set it.
struct RequiredField {
    const char* name = "";
    bool wired = false;
};

// Logs one error line for every required field the scene left unset, naming the controller's
// object and the field, so a scene that forgot a wire says so on its first frame instead of
// quietly losing a feature. Returns whether all were set.
bool CheckWiring(const engine::Component& owner, std::initializer_list<RequiredField> fields);
