#pragma once
#include <filesystem>

#include "tools/content/ContentModel.h"
#include "tools/content/ContentProblem.h"

class IconLibrary;

// One PNG per category with every level's picture, drawn as the game draws it, and its words under it
// (one line per language, in column order) with the picture's file name, so that a person can check
// pictures and translations at a glance. Files are "<folder>/<Id>_<picture folder>.png".
class ContactSheet {
public:
    static constexpr int kThumbnail = 240;
    static constexpr int kColumns = 10;

    struct Result {
        std::size_t sheets = 0;
        ContentProblems problems = {};
    };
    static Result Run(const content::Model& model, IconLibrary& icons, const std::filesystem::path& folder,
                      unsigned threads);
};
