#pragma once
#include <string>
#include <vector>

// `lumivex-content validate [--content DIR] [--resources DIR] [--icons DIR | --no-icons]`: every check of
// the content, one problem a line as file, row and column.
class ValidateCommand {
public:
    // 0 when there is no problem; 1 when there are; 2 on bad arguments.
    static int Run(const std::vector<std::string>& args);
};
