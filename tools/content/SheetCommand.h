#pragma once
#include <string>
#include <vector>

// `lumivex-content sheet DIR [--content DIR] [--icons DIR] [--jobs N]`: a contact sheet per category,
// "DIR/<Id>_<folder>.png", every picture with its words under it.
class SheetCommand {
public:
    // 0 when every sheet is written with every picture; 1 otherwise; 2 on bad arguments.
    static int Run(const std::vector<std::string>& args);
};
