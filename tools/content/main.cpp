// lumivex-content: the authors' tools, one subcommand each.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/BuildSettings.h"
#include "tools/content/Command.h"

namespace {

// The stream is a parameter so that requested help goes to stdout, while usage shown after a
// mistake goes to stderr.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: lumivex-content COMMAND [ARGS]\n       lumivex-content --version\n\ncommands:\n");
    // Each field is printed by its length, so it needs no terminating null; "%.*s" takes that
    // length as an int, hence the casts.
    for (const Command& command : AllCommands())
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                     static_cast<int>(command.usage.size()), command.usage.data(),
                     static_cast<int>(command.summary.size()), command.summary.data());
}

} // namespace

// Exits with 2 for a missing or unknown command, 0 for version and help, otherwise with what the
// command returns.
int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--version") {
        std::printf("lumivex-content %.*s\n", static_cast<int>(BuildSettings::Version().size()),
                    BuildSettings::Version().data());
        return 0;
    }
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    // The first match wins, and a command named like one of the options above would not be
    // reached.
    for (const Command& command : AllCommands()) {
        if (command.name != name) continue;
        // With argc 4 the command gets the two arguments after its name; with argc 2 the range is
        // empty.
        return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "lumivex-content: unknown command \"%s\"\n\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
