/*
 * Draws the application's icon from the content tables, once for each listed size. It plans a job
 * per size, points each job at its place in the theme folder and hands them all to the generator
 * in one run. Since planning comes first, tables without a usable icon row end the command before
 * any picture is drawn.
 */
#include "tools/content/IconsCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/PictureGenerator.h"
#include "tools/content/PicturePlan.h"

int IconsCommand::Run(const std::vector<std::string>& args) {
    const auto options =
        ContentOptions::Parse(args, "icons", ContentOptions::kContent | ContentOptions::kIcons, "theme");
    if (!options) return 2;
    const double start = CommandSupport::Now();
    const std::optional<content::Model> model = CommandSupport::ReadTables(options->content, "icons");
    if (!model) return 1;
    std::vector<PictureJob> jobs;
    for (const int size : kSizes) {
        std::optional<PictureJob> job = PicturePlan::AppIcon(*model, size);
        if (!job) {
            std::fprintf(stderr, "lumivex-content icons: the tables have no Logo row to draw the icon from\n");
            return 1;
        }
        const std::string side = std::to_string(size);
        // Replaces the file the plan chose. Size 48, for example, goes to "48x48/apps/lumivex.png"
        // under the output folder.
        job->file = side + "x" + side + "/apps/lumivex.png";
        jobs.push_back(std::move(*job));
    }
    IconLibrary icons(options->icons);
    const PictureGenerator::Result result = PictureGenerator::Run(jobs, {options->folder, {}}, icons, 1);
    // Problems are gathered over the whole run and printed together, so one failed size makes the
    // exit code 1.
    if (!result.Ok()) {
        std::fprintf(stderr, "lumivex-content icons: the icon cannot be made:\n");
        CommandSupport::Print(result.problems, stderr);
        return 1;
    }
    std::printf("icons: %zu sizes made, %zu up to date, %.1f s\n", result.made, result.kept,
                CommandSupport::SecondsSince(start));
    return 0;
}
