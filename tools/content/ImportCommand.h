#pragma once
#include <string>
#include <vector>

// `lumivex-content import [--content DIR]`: the content-table import, with its log on stdout.
class ImportCommand {
public:
    // 0 when both tables were read; 1 when a table is missing or a cell stopped the import; 2 on bad arguments.
    static int Run(const std::vector<std::string>& args);
};
