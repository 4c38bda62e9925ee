#pragma once
#include <string_view>

// The whole game by keyboard, on every screen: Tab and Shift+Tab, the arrows, Enter (Return) and
// Space move and use the focus ring (engine::KeyboardFocus); Escape closes the top pop-up (the fade
// panel's tap, as a finger beside the pop-up would give it) or goes back, and does nothing while the
// tutorial runs; Backspace is the level's delete button. Every action is a tap through the tap
// routing, so whatever blocks a finger blocks the key too.
class KeyboardPlay {
public:
    // A key by name ("Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Return", "Enter", "Keypad Enter",
    // "Space", "Escape", "Backspace"). False when it did nothing here (an unknown key too).
    static bool Key(std::string_view name);
    // Whether Key knows the name.
    static bool Knows(std::string_view name);

private:
    static bool Escape();
};
