#pragma once

// The accessibility settings of the settings pop-up, kept in the stored settings as 1 (on) and -1
// (off) like the sound switches: larger text, reduced motion and high-contrast cells. They reach
// the engine's class-wide text scale and motion switch through Apply, which every scene runs as it
// is built and every switch after a flip.
class AccessSettings {
public:
    static constexpr const char* LARGE_TEXT_KEY = "LargeText";
    static constexpr const char* REDUCED_MOTION_KEY = "ReducedMotion";
    static constexpr const char* HIGH_CONTRAST_KEY = "HighContrast";
    static constexpr int ON = 1;
    static constexpr int OFF = -1;
    // Every text's size with larger text on.
    static constexpr float LARGE_TEXT_SCALE = 1.3f;

    static bool IsOn(const char* key);
    // Turns the setting over (a missing one counts as off), stores it and applies it; the new state.
    static bool Flip(const char* key);
    static void Apply();
    static bool HighContrast() { return IsOn(HIGH_CONTRAST_KEY); }
};
