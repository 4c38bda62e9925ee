/*
 * Reads the content tables, draws the contact sheets from them and reports the outcome, stopping
 * at the first step that fails: 2 for unusable options, 1 for everything after that.
 */
#include "tools/content/SheetCommand.h"

#include <cstdio>

#include "tools/content/CommandSupport.h"
#include "tools/content/ContactSheet.h"
#include "tools/content/ContentOptions.h"
#include "tools/content/IconLibrary.h"

int SheetCommand::Run(const std::vector<std::string>& args) {
    const auto options = ContentOptions::Parse(
        args, "sheet", ContentOptions::kContent | ContentOptions::kIcons | ContentOptions::kJobs, "sheet");
    if (!options) return 2;
    const double start = CommandSupport::Now();
    const std::optional<content::Model> model = CommandSupport::ReadTables(options->content, "sheet");
    if (!model) return 1;
    IconLibrary icons(options->icons);
    const ContactSheet::Result result = ContactSheet::Run(*model, icons, options->folder, options->jobs);
    // One missing picture is enough to fail the command, even if sheets were written; their count
    // is printed only when the problem list is empty.
    if (!result.problems.empty()) {
        std::fprintf(stderr, "lumivex-content sheet: some pictures are missing from the sheets:\n");
        CommandSupport::Print(result.problems, stderr);
        return 1;
    }
    std::printf("sheet: %zu contact sheets in %s, %.1f s\n", result.sheets, options->folder.string().c_str(),
                CommandSupport::SecondsSince(start));
    return 0;
}
