/*
 * Holds the table of subcommands, pairing each name and its help texts with the function that runs
 * it. The usage strings are plain text, separate from the parsing that a command does in its own
 * Run function, so a changed option has to be changed in both places. "pictures" and "packs" are
 * two entry points of the same class.
 */
#include "tools/content/Command.h"

#include "tools/content/BuildCommand.h"
#include "tools/content/IconsCommand.h"
#include "tools/content/ImportCommand.h"
#include "tools/content/PicturesCommand.h"
#include "tools/content/SheetCommand.h"
#include "tools/content/SoundsCommand.h"
#include "tools/content/ValidateCommand.h"

const std::vector<Command>& AllCommands() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The string_view fields own no text; they stay valid because they point
    // at string literals, and a new entry must not give them a temporary string.
    static const std::vector<Command> commands{
        {"validate", "[--content DIR] [--resources DIR] [--icons DIR | --no-icons]",
         "check the tables, picture sources, localisation tables and sound recipes; each problem as file, row "
         "and column",
         &ValidateCommand::Run},
        {"build", "[--content DIR] [--out DIR]",
         "check the tables and write the shipped data set <out>/Data/GameData.json", &BuildCommand::Run},
        {"pictures", "[--content DIR] [--icons DIR] [--out DIR] [--packs DIR] [--jobs N] [--size N]",
         "draw the game's pictures into <out>/Images (and the pack pictures into --packs)",
         &PicturesCommand::RunPictures},
        {"packs", "DIR [--content DIR] [--icons DIR] [--jobs N] [--size N]",
         "draw the pack server's pictures: DIR/<folder>/<folder>_<n>.jpg for every pack category",
         &PicturesCommand::RunPacks},
        {"icons", "DIR [--content DIR] [--icons DIR]",
         "draw the application's icon at the icon theme's sizes: DIR/<N>x<N>/apps/lumivex.png", &IconsCommand::Run},
        {"sounds", "[--content DIR] [--out DIR] [--jobs N]",
         "render the sound recipes <content>/sounds/*.sox with sox into <out>/Audio", &SoundsCommand::Run},
        {"sheet", "DIR [--content DIR] [--icons DIR] [--jobs N]",
         "write a contact sheet per category: every picture with its words, DIR/<Id>_<folder>.png",
         &SheetCommand::Run},
        {"import", "[--content DIR]",
         "read the category and level tables and print every record they give", &ImportCommand::Run},
    };
    return commands;
}
