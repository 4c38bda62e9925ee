/*
 * Keeps switches in the stored settings and passes text scale and reduced motion on to the engine.
 */
#include "game/shell/AccessSettings.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

bool AccessSettings::IsOn(const char* key) { return engine::PlayerPrefs::GetInt(key) == ON; }

bool AccessSettings::Flip(const char* key) {
    const bool on = !IsOn(key);
    // Must be stored before Apply, which reads the settings back.
    engine::PlayerPrefs::SetInt(key, on ? ON : OFF);
    Apply();
    return on;
}

void AccessSettings::Apply() {
    engine::Text::SetScale(IsOn(LARGE_TEXT_KEY) ? LARGE_TEXT_SCALE : 1.f);
    engine::Tweens::SetReducedMotion(IsOn(REDUCED_MOTION_KEY));
}
