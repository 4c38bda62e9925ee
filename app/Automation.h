#pragma once
#include <iosfwd>
#include <string>

namespace engine {
class HeadlessRunner;
}

// The automation mode: one command per input line, one JSON answer per output line.
class Automation {
public:
    explicit Automation(engine::HeadlessRunner& runner) : runner_(runner) {}
    // Answers one command line; sets *quit for "quit".
    std::string Handle(const std::string& line, bool* quit);
    // Reads commands until "quit" or the end of the input.
    void Run(std::istream& in, std::ostream& out);

private:
    std::string Tree() const;
    std::string Prefs() const;
    std::string LogLines() const;

    engine::HeadlessRunner& runner_;
    size_t logCursor_ = 0;
};
