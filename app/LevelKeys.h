#pragma once
#include <string>
#include <string_view>

// The desktop keyboard on the level screen. Every action is a tap through the engine's tap routing,
// as a finger would give it, so whatever blocks a finger (the tutorial's locks, the pause after a
// wrong word, a pop-up over the pool) blocks the key too.
class LevelKeys {
public:
    // Each letter of `text` taps the first interactable pool slot showing that letter, compared
    // without regard to case; letters with no such slot are skipped. With no slot of its own, "е"
    // takes an "ё", and two "s" in a row take a "ß" (the first waits for the second). The number of
    // taps delivered.
    static int Type(std::u16string_view text);
    // "Backspace" taps the delete button and "Escape" the back button. False when the key has
    // nothing to tap here (another screen, the button is hidden, an unknown key).
    static bool Key(std::string_view name);

private:
    // An "s" that found no S but a ß: the next "s" takes the ß. Typing goes one key at a time.
    static inline bool pendingS_ = false;
};
