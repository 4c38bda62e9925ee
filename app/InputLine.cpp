/*
 * Takes bytes straight from the stream buffer, keeping a bounded part of each line.
 */
#include "app/InputLine.h"

bool InputLine::Read(std::istream& in, std::string& line, size_t keep) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly leaves the stream state alone; setting it here makes the
            // next call return false.
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() <= keep) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r' && line.size() <= keep) line.pop_back();
    return any;
}
