#include "tools/content/ContentOptions.h"

#include <cstdio>
#include <string_view>

std::filesystem::path ContentOptions::DefaultContentFolder() { return LUMIVEX_CONTENT_DIR; }

std::optional<ContentOptions> ContentOptions::Parse(const std::vector<std::string>& args, std::string_view command) {
    constexpr std::string_view kContent = "--content";
    ContentOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == kContent) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "lumivex-content %.*s: --content needs a folder\n",
                             static_cast<int>(command.size()), command.data());
                return std::nullopt;
            }
            options.content = args[++i];
        } else if (arg.starts_with("--content=")) {
            options.content = std::string(arg.substr(kContent.size() + 1));
        } else {
            std::fprintf(stderr, "lumivex-content %.*s: unknown argument \"%s\"\n", static_cast<int>(command.size()),
                         command.data(), args[i].c_str());
            return std::nullopt;
        }
    }
    return options;
}
