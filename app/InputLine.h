#pragma once
#include <cstddef>
#include <istream>
#include <string>

// Reads command lines without letting one line take unbounded memory: a line longer than `keep`
// bytes comes back cut to keep + 1 bytes (so the caller can tell it was too long) and the rest of it
// is skipped. A Windows line end ("\r\n") counts as a plain one.
class InputLine {
public:
    // False at the end of the input when no line was left.
    static bool Read(std::istream& in, std::string& line, size_t keep);
};
