#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options the subcommands share; each command says which it takes. Unknown or incomplete options
// are reported on stderr.
class ContentOptions {
public:
    enum Option : unsigned {
        kContent = 1u << 0,    // --content DIR: the authors' tables and recipes
        kOut = 1u << 1,        // --out DIR: the generated resource folder
        kIcons = 1u << 2,      // --icons DIR: the installed @iconify-json packages
        kResources = 1u << 3,  // --resources DIR: the shipped resources (localisation tables)
        kPacks = 1u << 4,      // --packs DIR: the pack server's picture folder
        kJobs = 1u << 5,       // --jobs N: threads
        kSize = 1u << 6,       // --size N: side of a level picture
        kNoIcons = 1u << 7,    // --no-icons: skip what needs the picture sets
    };

    // The authors' content folder of this source tree.
    static std::filesystem::path DefaultContentFolder();

    // Reads the options in `allowed` ("--name VALUE" or "--name=VALUE"); with a non-empty `positional`, also
    // exactly one folder argument of that name. Nullopt, after printing why, on anything else.
    static std::optional<ContentOptions> Parse(const std::vector<std::string>& args, std::string_view command,
                                               unsigned allowed = kContent, std::string_view positional = {});

    std::filesystem::path content = DefaultContentFolder();
    std::filesystem::path out;
    std::filesystem::path icons;
    std::filesystem::path resources;
    std::filesystem::path packs;
    unsigned jobs = 1;
    int size = 0;
    bool noIcons = false;
    // The folder argument, when the command takes one.
    std::filesystem::path folder;
};
