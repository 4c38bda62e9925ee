#include "game/services/Interstitial_Cntrl.h"

#include "engine/core/GameObject.h"

void Interstitial_Cntrl::Start() {
    if (!instance) {
        instance = this;
        return;
    }
    if (instance.get() != this) engine::Object::Destroy(gameObject());
}
