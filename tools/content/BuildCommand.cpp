/*
 * Turns the content tables into the game's data set in one pass: parse the options, read the
 * tables, check the model, build the data and write it. Reading and checking add to the same
 * problem list, and anything in it ends the command before the output is touched.
 */
#include "tools/content/BuildCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/ContentReader.h"
#include "tools/content/ContentValidator.h"
#include "tools/content/DataSetBuilder.h"

int BuildCommand::Run(const std::vector<std::string>& args) {
    const auto options = ContentOptions::Parse(args, "build", ContentOptions::kContent | ContentOptions::kOut);
    if (!options) return 2;
    ContentProblems problems;
    const content::Model model = ContentReader::Read(options->content, problems);
    ContentValidator::CheckModel(model, problems);
    // Tested only after both steps, so one run shows reading and checking problems together.
    if (!problems.empty()) {
        std::fprintf(stderr, "lumivex-content build: the tables in %s have problems:\n",
                     options->content.string().c_str());
        CommandSupport::Print(problems, stderr);
        return 1;
    }
    const auto data = DataSetBuilder::Build(model);
    const std::filesystem::path file = DataSetBuilder::FileIn(options->out);
    bool changed = false;
    std::string error;
    if (!DataSetBuilder::Write(*data, file, &changed, &error)) {
        std::fprintf(stderr, "lumivex-content build: %s cannot be written: %s\n", file.string().c_str(), error.c_str());
        return 1;
    }
    // The level count comes from the model, the other two from the built data.
    std::printf("%s %s: %zu languages, %zu categories, %zu levels\n", changed ? "wrote" : "up to date:",
                file.string().c_str(), data->Languages.size(), data->AllCategories.size(), model.levels.size());
    return 0;
}
