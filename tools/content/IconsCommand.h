#pragma once
#include <string>
#include <vector>

// `lumivex-content icons DIR [--content DIR] [--icons DIR]`: the application's icon at the hicolor theme's
// sizes, DIR/<N>x<N>/apps/lumivex.png, drawn as the game's own icon is.
class IconsCommand {
public:
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

    // 0 when every size is there; 1 on a problem; 2 on bad arguments.
    static int Run(const std::vector<std::string>& args);
};
