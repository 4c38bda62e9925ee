/*
 * Loads every recipe of the content folder, has them rendered and prints how many clips were made,
 * kept and removed.
 */
#include "tools/content/SoundsCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/SoundGenerator.h"

int SoundsCommand::Run(const std::vector<std::string>& args) {
    const auto options = ContentOptions::Parse(
        args, "sounds", ContentOptions::kContent | ContentOptions::kOut | ContentOptions::kJobs);
    if (!options) return 2;
    const double start = CommandSupport::Now();
    std::vector<SoundRecipe::FolderProblem> found;
    const std::vector<SoundRecipe> recipes = SoundRecipe::LoadFolder(options->content / "sounds", found);
    // One bad recipe stops the command before any rendering. Going on with only the good ones
    // would make the generator see the bad recipe's clip as one whose recipe is gone, and remove
    // it.
    if (!found.empty()) {
        std::fprintf(stderr, "lumivex-content sounds: some recipes cannot be read:\n");
        for (const SoundRecipe::FolderProblem& p : found)
            std::fprintf(stderr, "%s: line %d: %s\n", p.file.string().c_str(), p.problem.line, p.problem.message.c_str());
        return 1;
    }
    const SoundGenerator::Result result = SoundGenerator::Run(recipes, options->out, options->jobs);
    if (!result.Ok()) {
        std::fprintf(stderr, "lumivex-content sounds: some clips cannot be made:\n");
        CommandSupport::Print(result.problems, stderr);
        return 1;
    }
    std::printf("sounds: %zu clips made, %zu up to date, %zu removed, %.1f s\n", result.made, result.kept,
                result.removed, CommandSupport::SecondsSince(start));
    return 0;
}
