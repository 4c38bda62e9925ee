/*
 * Runs the content checks and prints either the problems found or one line saying the content is
 * valid.
 */
#include "tools/content/ValidateCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/ContentValidator.h"
#include "tools/content/IconLibrary.h"

int ValidateCommand::Run(const std::vector<std::string>& args) {
    const auto options = ContentOptions::Parse(
        args, "validate", ContentOptions::kContent | ContentOptions::kResources | ContentOptions::kIcons |
                              ContentOptions::kNoIcons);
    if (!options) return 2;
    IconLibrary icons(options->icons);
    // A null library stands for --no-icons, and the closing message then says that picture sources
    // were not looked up.
    const ContentProblems problems =
        ContentValidator::ValidateAll({options->content, options->resources}, options->noIcons ? nullptr : &icons);
    if (!problems.empty()) {
        // The list goes to stdout, while the sheet and sounds commands print theirs to stderr.
        CommandSupport::Print(problems, stdout);
        return 1;
    }
    std::printf("the content in %s is valid%s\n", options->content.string().c_str(),
                options->noIcons ? " (picture sources not looked up)" : "");
    return 0;
}
