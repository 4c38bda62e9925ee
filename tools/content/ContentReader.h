#pragma once
#include <filesystem>

#include "tools/content/ContentModel.h"
#include "tools/content/ContentProblem.h"
#include "tools/content/ContentTable.h"

// Reads the four content tables of a folder into a content::Model. Every cell that cannot be read
// (a missing column, a number that is not one, an unknown state, a level of no category) is a problem
// at its cell, and reading goes on, so one run shows them all. What the cells say (word rules, prices
// against states, counts) is ContentValidator's.
class ContentReader {
public:
    static content::Model Read(const std::filesystem::path& folder, ContentProblems& problems);

    // One table each, for the tests and for callers that hold the tables already.
    static void ReadCategories(const ContentTable& table, content::Model& model, ContentProblems& problems);
    static void ReadLevels(const ContentTable& table, content::Model& model, ContentProblems& problems);
    static void ReadSettings(const ContentTable& table, content::Model& model, ContentProblems& problems);
    static void ReadPictures(const ContentTable& table, content::Model& model, ContentProblems& problems);
    // Hands each level to the category whose picture folder its column 0 names.
    static void AssignLevels(const std::string& levelsFile, content::Model& model, ContentProblems& problems);

    // Plain decimal digits only (no sign, no spaces), as the tables are written.
    static std::optional<int> ParseCount(std::u16string_view cell);
};
