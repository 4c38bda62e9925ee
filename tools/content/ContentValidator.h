#pragma once
#include <filesystem>

#include "tools/content/ContentModel.h"
#include "tools/content/ContentProblem.h"

class IconLibrary;

// What `lumivex-content validate` checks, part by part. Each part adds its problems and never stops
// at the first one.
class ContentValidator {
public:
    struct Folders {
        std::filesystem::path content;
        // The shipped resources, for the localisation tables ("Localization/<language>.csv").
        std::filesystem::path resources;
    };

    // Everything: the tables, their pictures (when icons is given), the localisation tables and the
    // sound recipes.
    static ContentProblems ValidateAll(const Folders& folders, IconLibrary* icons);

    // The tables' meaning: words, names, prices against states, folders, counts, the tutorial level,
    // unique words and pictures, languages on offer.
    static void CheckModel(const content::Model& model, ContentProblems& problems);
    // Every picture source exists, and no two levels show the same drawing.
    static void CheckPictures(const content::Model& model, IconLibrary& icons, ContentProblems& problems);

    // A word as the board needs it: letters only, a capital first and the rest small, at most
    // kMaxLetters 16-bit units. An empty text when it is fine, else why not.
    static std::string WordProblem(std::u16string_view word);
};
