#pragma once

// The save-on-quit rule for moments the application may not come back from: going to the
// background on a phone, or a signal asking it to end.
class QuitHooks {
public:
    // Saves the game state as quitting would (not in debug mode). Safe with no scene loaded.
    static void SaveForBackground();
};
