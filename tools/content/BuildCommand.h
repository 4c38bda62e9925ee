#pragma once
#include <string>
#include <vector>

// `lumivex-content build [--content DIR] [--out DIR]`: checks the tables and writes the shipped data set
// "<out>/Data/GameData.json".
class BuildCommand {
public:
    // 0 when written (or already up to date); 1 on a problem in the tables or a failed write; 2 on bad
    // arguments.
    static int Run(const std::vector<std::string>& args);
};
