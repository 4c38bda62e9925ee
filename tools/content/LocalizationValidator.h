#pragma once
#include <filesystem>

#include "tools/content/ContentModel.h"
#include "tools/content/ContentProblem.h"

// The localisation tables of the offered languages ("Localization/<language>.csv"): each one is there,
// has its header, holds every key that any of them holds, the keys the game's logic asks for itself
// (category titles, the offer caption, "done"), no key twice, no empty text, and the same numbered
// parameters ("{0}") as the English text of the key.
class LocalizationValidator {
public:
    static void Check(const std::filesystem::path& folder, const content::Model& model, ContentProblems& problems);
};
