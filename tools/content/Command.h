#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One subcommand of lumivex-content. To add one: write its Run function in its own file and list it
// in AllCommands() (Commands.cpp).
struct Command {
    std::string_view name;
    // The arguments after the name, e.g. "[--content DIR]".
    std::string_view usage;
    std::string_view summary;
    // Gets the arguments after the subcommand's name; returns the exit status.
    std::function<int(const std::vector<std::string>& args)> run;
};

const std::vector<Command>& AllCommands();
