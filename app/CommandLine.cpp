#include "app/CommandLine.h"

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                if (error) *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--automation") {
            cl.automation = true;
        } else if (a == "--offline") {
            cl.offline = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--pack-server") {
            if (!value(cl.packServer)) return std::nullopt;
        } else if (a == "--system-language") {
            if (!value(cl.systemLanguage)) return std::nullopt;
        } else {
            if (error) *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return cl;
}

std::string CommandLine::Usage() {
    return "Usage: lumivex [options]\n"
           "  --data-dir DIR          keep saves and downloads in DIR (default $XDG_DATA_HOME/lumivex)\n"
           "  --pack-server URL       picture-pack server base address (HTTPS)\n"
           "  --system-language NAME  act as if the device language were NAME (e.g. German)\n"
           "  --offline               act as if there were no network\n"
           "  --headless              run without a window\n"
           "  --automation            read commands on standard input, answer JSON lines\n"
           "  --help                  show this text\n";
}
