#pragma once
#include <filesystem>
#include <vector>

#include "tools/content/ContentProblem.h"
#include "tools/content/SoundRecipe.h"

// Renders each recipe with sox into "<out>/Audio/<name>.wav", several recipes at once, each in a
// scratch folder of its own. Incremental like the pictures: a clip whose recipe (and sox) is unchanged
// is kept, and clips whose recipe is gone are removed.
class SoundGenerator {
public:
    struct Result {
        std::size_t made = 0;
        std::size_t kept = 0;
        std::size_t removed = 0;
        ContentProblems problems = {};
        bool Ok() const { return problems.empty(); }
    };

    static Result Run(const std::vector<SoundRecipe>& recipes, const std::filesystem::path& out, unsigned threads);
    // "Audio/<name>.wav"
    static std::string FileOf(const SoundRecipe& recipe);
};
