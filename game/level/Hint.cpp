#include "game/level/Hint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void Hint::IsOn(bool on) {
    _isOn = on;
    ShowState();
}

void Hint::ShowState() {
    if (auto* image = GetComponent<engine::Image>()) image->SetSprite(_isOn ? HintEnabled : HintDisabled);
}
