#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options the subcommands share. Unknown or incomplete options are reported on stderr.
class ContentOptions {
public:
    // The authors' content folder of this source tree.
    static std::filesystem::path DefaultContentFolder();

    // Reads "--content DIR" (or "--content=DIR"); nullopt, after printing why, on anything else.
    static std::optional<ContentOptions> Parse(const std::vector<std::string>& args, std::string_view command);

    std::filesystem::path content = DefaultContentFolder();
};
