#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class GameHost;
class WindowHost;

// The automation mode: one command per input line, one JSON answer per output line. A command
// that cannot be carried out answers {"ok":false,"error":...} and the game goes on.
//   tap PATH          tap the centre of the active object at PATH, as a finger would
//   tap-at X Y        tap a point in canvas units (origin at the centre, y up)
//   key NAME          a key on the level screen: a letter, Backspace or Escape
//   type LETTERS      each letter as its key; answers how many taps were delivered
//   wait SECONDS      run the game for that much game time
//   frames N          run N frames
//   tree              the active objects: paths, texts, places, sizes, interactable state
//   state             the game state as its saved JSON
//   prefs             the stored settings
//   log               the engine log
//   screenshot FILE [W H]  a PNG of what the player sees (W x H only headless)
//   quit              save as the application does on quit, and end
class Automation {
public:
    explicit Automation(GameHost& host) : host_(host) {}

    // Answers one command line; sets *quit for "quit".
    std::string Handle(const std::string& line, bool* quit);
    // Headless: reads commands until "quit" or the end of the input.
    void Run(std::istream& in, std::ostream& out);
    // In a window: takes commands between frames, so the window stays live while it waits.
    void RunInWindow(WindowHost& window, std::istream& in, std::ostream& out);

    static std::vector<std::string> Words(const std::string& line);

private:
    std::string Tree() const;
    std::string State() const;
    std::string Prefs() const;
    std::string LogLines() const;
    std::string Key(const std::string& name);
    std::string Screenshot(const std::string& line);

    GameHost& host_;
};
