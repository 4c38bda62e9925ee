/*
 * Registers the reset of the class flag, then lets KeepAlive keep this object or remove this
 * component.
 */
#include "game/shell/DontDestroyOnLoadM.h"

#include "engine/core/ClassState.h"
#include "game/shell/KeepAlive.h"

void DontDestroyOnLoadM::Awake() {
    engine::ClassState::Register(&DontDestroyOnLoadM::ResetClassState);
    KeepAlive::Apply(forDestroy, this);
}
