#pragma once
#include <string>
#include <vector>

// `lumivex-content sounds [--content DIR] [--out DIR] [--jobs N]`: every recipe of "<content>/sounds"
// rendered with sox into "<out>/Audio/<name>.wav".
class SoundsCommand {
public:
    // 0 when every clip is there; 1 on a problem; 2 on bad arguments.
    static int Run(const std::vector<std::string>& args);
};
