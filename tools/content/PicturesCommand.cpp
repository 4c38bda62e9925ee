/*
 * Runs the two picture commands, which differ only in their options and in which pictures they ask
 * for. Each entry point parses its arguments, returning 2 when that fails, and hands over to
 * Generate. Generate reads the tables, collects the jobs, runs them and turns the outcome into
 * exit status 0 or 1.
 */
#include "tools/content/PicturesCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/PictureGenerator.h"
#include "tools/content/PicturePlan.h"

namespace {

// The two flags choose both the jobs and the folders, so they have to be set together with
// options.out and options.packs.
int Generate(const char* command, const ContentOptions& options, bool resources, bool packs) {
    const double start = CommandSupport::Now();
    const std::optional<content::Model> model = CommandSupport::ReadTables(options.content, command);
    if (!model) return 1;
    std::vector<PictureJob> jobs;
    if (resources) jobs = PicturePlan::ForResources(*model, options.size);
    if (packs) {
        std::vector<PictureJob> more = PicturePlan::ForPacks(*model, options.size);
        jobs.insert(jobs.end(), more.begin(), more.end());
    }
    IconLibrary icons(options.icons);
    // A kind that was not asked for gets an empty path in place of its folder.
    const PictureGenerator::Result result = PictureGenerator::Run(
        jobs, {resources ? options.out : std::filesystem::path(), packs ? options.packs : std::filesystem::path()},
        icons, options.jobs);
    if (!result.Ok()) {
        std::fprintf(stderr, "lumivex-content %s: some pictures cannot be made:\n", command);
        CommandSupport::Print(result.problems, stderr);
        return 1;
    }
    std::printf("%s: %zu pictures made, %zu up to date, %zu removed, %.1f s on %u threads\n", command, result.made,
                result.kept, result.removed, CommandSupport::SecondsSince(start), options.jobs);
    return 0;
}

constexpr unsigned kCommon = ContentOptions::kContent | ContentOptions::kIcons | ContentOptions::kJobs |
                             ContentOptions::kSize;

} // namespace

int PicturesCommand::RunPictures(const std::vector<std::string>& args) {
    const auto options =
        ContentOptions::Parse(args, "pictures", kCommon | ContentOptions::kOut | ContentOptions::kPacks);
    if (!options) return 2;
    // Packs are made only when a packs folder was given.
    return Generate("pictures", *options, true, !options->packs.empty());
}

int PicturesCommand::RunPacks(const std::vector<std::string>& args) {
    auto options = ContentOptions::Parse(args, "packs", kCommon, "pack");
    if (!options) return 2;
    // Here the folder is the command's own argument, so it is copied to where Generate looks for
    // it.
    options->packs = options->folder;
    return Generate("packs", *options, false, true);
}
