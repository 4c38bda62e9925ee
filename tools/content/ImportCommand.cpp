/*
 * Runs the table import and prints the log lines it left, with errors marked, before turning its
 * result into an exit code.
 */
#include "tools/content/ImportCommand.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/localization/ParseLocalizationcCSV.h"
#include "tools/content/ContentOptions.h"

int ImportCommand::Run(const std::vector<std::string>& args) {
    const std::optional<ContentOptions> options = ContentOptions::Parse(args, "import");
    if (!options) return 2;

    engine::Log::SetEcho(false);
    // Emptied first so that the loop below prints only what this import logs.
    engine::Log::Clear();
    ParseLocalizationcCSV import(options->content);
    const bool ok = import.NewMenuOption();
    for (const engine::Log::Line& line : engine::Log::Lines())
        std::printf("%s%s\n", line.error ? "error: " : "", line.text.c_str());
    std::fflush(stdout);
    engine::Log::Clear();
    return ok ? 0 : 1;
}
