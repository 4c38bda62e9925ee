#include "tools/content/Command.h"

#include "tools/content/ImportCommand.h"

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands{
        {"import", "[--content DIR]",
         "read the category and level tables and print every record they give", &ImportCommand::Run},
    };
    return commands;
}
