/*
 * Turns a subcommand's arguments into a ContentOptions value. Parse first fills in the defaults,
 * then walks the arguments once, matching each against the table of options that take a value and
 * against the bits the command allows. The first argument that does not fit ends the walk: the
 * reason goes to stderr and the caller gets nullopt, not a half-filled result. Paths are stored as
 * given, without a look at the disk.
 */
#include "tools/content/ContentOptions.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "tools/content/IconLibrary.h"
#include "tools/content/ParallelRunner.h"
#include "tools/content/PicturePlan.h"

namespace {

struct OptionSpecifier {
    ContentOptions::Option option;
    std::string_view name;
};
// Holds the options that take a value. kNoIcons takes none, so it is absent here and Parse handles
// it before the table is searched.
constexpr OptionSpecifier kOptionTable[] = {
    {ContentOptions::kContent, "--content"}, {ContentOptions::kOut, "--out"},     {ContentOptions::kIcons, "--icons"},
    {ContentOptions::kResources, "--resources"}, {ContentOptions::kPacks, "--packs"}, {ContentOptions::kJobs, "--jobs"},
    {ContentOptions::kSize, "--size"},
};

// The end check makes the whole text count: "8" gives 8, while "8x" stops at the x and is refused.
// A number too large for int sets the error and is refused too.
std::optional<int> Positive(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

} // namespace

std::filesystem::path ContentOptions::DefaultContentFolder() { return LUMIVEX_CONTENT_DIR; }

std::optional<ContentOptions> ContentOptions::Parse(const std::vector<std::string>& args, std::string_view command,
                                                    unsigned allowed, std::string_view positional) {
    ContentOptions options;
    options.out = LUMIVEX_GENERATED_RESOURCE_DIR;
    options.icons = IconLibrary::DefaultFolder();
    options.resources = LUMIVEX_RESOURCE_DIR;
    options.jobs = ParallelRunner::DefaultThreads();
    options.size = PicturePlan::kLevelSize;
    const std::string where = "lumivex-content " + std::string(command);
    auto fail = [&](const std::string& why) -> std::optional<ContentOptions> {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
        return std::nullopt;
    };

    bool haveFolder = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--no-icons" && (allowed & kNoIcons)) {
            options.noIcons = true;
            continue;
        }
        const OptionSpecifier* flag = nullptr;
        std::string value;
        for (const OptionSpecifier& s : kOptionTable) {
            // An option the command does not take is skipped here, so it ends up reported as an
            // unknown argument.
            if (!(allowed & s.option)) continue;
            if (arg == s.name) {
                if (i + 1 >= args.size()) return fail(std::string(s.name) + " needs a value");
                flag = &s;
                // The next argument is taken whatever it looks like, and ++i keeps the loop from
                // reading it again as an option.
                value = args[++i];
            } else if (arg.starts_with(std::string(s.name) + "=")) {
                flag = &s;
                value = std::string(arg.substr(s.name.size() + 1));
            }
            if (flag) break;
        }
        if (!flag) {
            // Only the first plain argument becomes the folder; a second one falls through to the
            // failure below.
            if (!positional.empty() && !haveFolder && !arg.starts_with("--")) {
                options.folder = args[i];
                haveFolder = true;
                continue;
            }
            return fail("unknown argument \"" + args[i] + "\"");
        }
        switch (flag->option) {
        case kContent: options.content = value; break;
        case kOut: options.out = value; break;
        case kIcons: options.icons = value; break;
        case kResources: options.resources = value; break;
        case kPacks: options.packs = value; break;
        case kJobs:
        case kSize: {
            const std::optional<int> number = Positive(value);
            if (!number) return fail(std::string(flag->name) + " needs a positive whole number, not \"" + value + "\"");
            if (flag->option == kJobs) options.jobs = static_cast<unsigned>(*number);
            else options.size = *number;
            break;
        }
        // Not reached through the table; it completes the switch over the enum.
        case kNoIcons: break;
        }
    }
    if (!positional.empty() && !haveFolder) return fail("needs the " + std::string(positional) + " folder");
    return options;
}
