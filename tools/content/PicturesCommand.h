#pragma once
#include <string>
#include <vector>

// `lumivex-content pictures [--content DIR] [--icons DIR] [--out DIR] [--packs DIR] [--jobs N] [--size N]`:
// the game's pictures into the generated resources (and the packs too with --packs).
// `lumivex-content packs DIR [--content DIR] [--icons DIR] [--jobs N] [--size N]`: the pack server's
// folder alone: per pack category "<folder>/<folder>_<n>.jpg".
class PicturesCommand {
public:
    // 0 when every picture is there; 1 on a problem; 2 on bad arguments.
    static int RunPictures(const std::vector<std::string>& args);
    static int RunPacks(const std::vector<std::string>& args);
};
