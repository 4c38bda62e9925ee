/*
 * Keeps a list of reset functions, each held once, and calls them in the order they were first
 * registered.
 */
#include "engine/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<ClassState::ResetFn>& Resets() {
    // Built on first use, so a Register call made during static initialisation finds it ready.
    static std::vector<ClassState::ResetFn> resets;
    return resets;
}
} // namespace

void ClassState::Register(ResetFn reset) {
    auto& r = Resets();
    if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void ClassState::ResetAll() {
    for (ResetFn reset : Resets()) reset();
}

} // namespace engine
