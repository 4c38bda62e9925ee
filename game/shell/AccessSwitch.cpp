/*
 * Passes the setting's state, read at start or returned by the flip on a tap, to the row's
 * animator; with a null key nothing happens.
 */
#include "game/shell/AccessSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "game/shell/AccessSettings.h"

void AccessSwitch::Start() {
    if (key) SetPosition(AccessSettings::IsOn(key));
}

void AccessSwitch::ChangeState() {
    if (key) SetPosition(AccessSettings::Flip(key));
}

void AccessSwitch::SetPosition(bool on) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kParameter, on);
}
