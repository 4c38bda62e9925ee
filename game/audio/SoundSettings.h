#pragma once
#include <string_view>

// The stored sound and music switches ("SoundOn", "MusicOn": 1 on, -1 off, 0 when never set) and
// the rule every effect follows: play only when "SoundOn" holds 1, otherwise store -1 under it.
class SoundSettings {
public:
    // The effect rule: true when "SoundOn" is 1; any other value is rewritten as -1 and gives false.
    static bool CheckSoundOn();
    // An untranslated effect under that rule on the first / second effect channel of
    // AudioManager::I(). False when the rule (or a missing manager) kept it silent.
    static bool PlayAudio(std::u16string_view audioName);
    static bool PlayAudioTwo(std::u16string_view audioName);

    // Writes the negation of the stored value (1 and -1 swap, 0 stays 0) and returns it read back.
    static int Flip(const char* key);
};
