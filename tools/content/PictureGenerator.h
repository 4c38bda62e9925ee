#pragma once
#include <filesystem>
#include <vector>

#include "tools/content/ContentProblem.h"
#include "tools/content/PicturePlan.h"

class IconLibrary;

// Draws the planned pictures into their folders on several threads. Incremental: a file whose sources
// (the icon's SVG, the background, the size, the way it is drawn) are those of the last run is kept, and
// files of the last run that are no longer planned are removed (see OutputManifest).
class PictureGenerator {
public:
    struct Folders {
        std::filesystem::path resources;
        // Empty: pack jobs are refused.
        std::filesystem::path packs;
    };
    struct Result {
        std::size_t made = 0;
        std::size_t kept = 0;
        std::size_t removed = 0;
        ContentProblems problems = {};
        bool Ok() const { return problems.empty(); }
    };

    static Result Run(const std::vector<PictureJob>& jobs, const Folders& folders, IconLibrary& icons,
                      unsigned threads);

    // Everything a job's file is made from, for the manifest.
    static std::string Fingerprint(const PictureJob& job, const std::string& svg);
    // The job's picture as pixels.
    static std::optional<engine::Bitmap> Render(const PictureJob& job, const std::string& svg, std::string* error);
};
