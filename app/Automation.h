#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandSyntax.h"

class GameHost;
class WindowHost;

// The automation mode: one command per input line, one JSON answer per output line, always valid
// UTF-8. A command that cannot be carried out answers {"ok":false,"error":...} and the game goes on;
// so does a line that is not UTF-8, longer than kMaxCommandBytes, or whose arguments do not fit the
// command (missing or extra ones; the error gives the usage).
//   tap PATH            tap the centre of the object at PATH as a finger would; refused when it is
//                       inactive, not drawn or has its centre off the canvas or its scroll view. Answers "hit" (the
//                       path of what got the tap: whatever is topmost there) and "handler" (the
//                       path of the object whose handler ran, "" when none did)
//   tap-at X Y          tap a point in canvas units (origin at the centre, y up; X -540..540,
//                       Y -960..960); answers as tap
//   drag X1 Y1 X2 Y2 SECONDS
//                       a finger pressed at X1 Y1, moved to X2 Y2 over SECONDS and lifted: scrolls
//                       a list (a short one is a tap); answers "handled" and "dragged"
//   key NAME            a key as the window gets it: a letter (the level's pool), Tab, Shift+Tab and
//                       the arrows (move the focus ring), Return, Enter or Space (tap the focused
//                       object's centre), Escape (close the top pop-up or go back), Backspace (the
//                       level's delete button). Answers "handled", and "focus" (the focused object's
//                       path, "" for none) for all but letters
//   type LETTERS        each letter as its key; answers how many taps were delivered
//   wait SECONDS        run the game for that much game time, as fast as it goes
//   frames N            run N frames, as fast as they go
//   wait-real SECONDS   run frames paced on the real clock for that long
//   wait-for CONDITION TIMEOUT
//                       run paced frames until CONDITION holds (answers the real seconds it took)
//                       or TIMEOUT real seconds pass ("timed out"). CONDITION is an object path
//                       that becomes active, or pref KEY=VALUE (a stored setting: compared as an
//                       integer when it holds one, else as text)
//   tree                the active objects: paths, places, sizes, scale, rotation, opacity, texts
//                       and their colours, sprites, fill amounts, interactable state, animator
//                       parameters, bar sizes, scroll content positions. Siblings that share a name are "Name", "Name[2]", "Name[3]"
//   state               the game state as its saved JSON
//   prefs               the stored settings
//   log                 the engine log
//   screenshot FILE [W H]  a PNG of what the player sees (W x H only headless)
//   scene               the active scene's name and build position
//   load-scene NAME     load a scene as the game does and run the frame that loads it
//   set-pref KEY VALUE  store a setting: an integer when VALUE is a 32-bit integer, else the text
//                       (the rest of the line, spaces included)
//   load-state FILE     read a saved game from FILE into the game state, checked as a saved text is,
//                       and save it as the game does; nothing changes when it cannot be read
//   quit                save as the application does on quit, and end
// In a window the game runs on the window's real clock, so wait and frames take real time there.
class Automation {
public:
    // Longer command lines are refused without being read further.
    static constexpr size_t kMaxCommandBytes = 4096;

    // A script never sends the player to a browser: web addresses the game opens are logged.
    explicit Automation(GameHost& host);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Answers one command line; sets *quit for "quit".
    std::string Handle(const std::string& line, bool* quit);

    // A line that passed every check before its command runs: the command's name and its arguments.
    struct Checked {
        std::string name;
        CommandSyntax::Values values;
    };
    // The checks in order: the length, UTF-8, a known command, the game not ended (only "quit" goes on),
    // then the arguments. Nullopt with the refusal in *error (always valid UTF-8).
    static std::optional<Checked> Check(const std::string& line, bool ended, std::string* error);
    // Headless: reads commands until "quit" or the end of the input.
    void Run(std::istream& in, std::ostream& out);
    // In a window: takes commands between frames, so the window stays live while it waits.
    void RunInWindow(WindowHost& window, std::istream& in, std::ostream& out);

private:
    using Values = CommandSyntax::Values;
    struct Command {
        CommandSyntax syntax;
        std::string (Automation::*run)(const Values&);
    };
    static const std::vector<Command>& Commands();

    std::string Tap(const Values& v);
    std::string TapAt(const Values& v);
    std::string Drag(const Values& v);
    std::string Key(const Values& v);
    std::string Type(const Values& v);
    std::string Wait(const Values& v);
    std::string Frames(const Values& v);
    std::string WaitReal(const Values& v);
    std::string WaitFor(const Values& v);
    std::string Tree(const Values& v);
    std::string State(const Values& v);
    std::string Prefs(const Values& v);
    std::string LogLines(const Values& v);
    std::string Screenshot(const Values& v);
    std::string Scene(const Values& v);
    std::string LoadScene(const Values& v);
    std::string SetPref(const Values& v);
    std::string LoadState(const Values& v);
    std::string Quit(const Values& v);
    std::string Saves(const Values& v);

    // Every saved game state since the last "saves": its checksum and when it was saved.
    struct SaveSeen {
        std::string checksum;
        double time = 0;
    };
    void WatchSaves();

    GameHost& host_;
    std::vector<SaveSeen> saves_;
    bool quit_ = false;
};
