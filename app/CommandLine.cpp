/*
 * Turns the program's arguments into a CommandLine, or into one error message that explains the
 * refusal. Parse walks the list once from left to right, comparing each argument with the known
 * options, and uses small checkers to reject bad sizes, addresses and advert modes. It only
 * records choices; acting on them, including on help and version, is left to the caller.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/platform/LocalAdvertising.h"
#include <string_view>

namespace {
// Each from_chars must stop exactly at its boundary, the 'x' or the end: "540x960" gives 540 and
// 960, while "540x960x2" stops early at the second 'x' and "x960" has no width, so both are
// refused. Both sides must lie in 100..8192, limits included. A refusal may leave width and height
// changed, which does not reach the caller of Parse because the whole result is dropped.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, width);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
    return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && width >= 100 && height >= 100 &&
           width <= 8192 && height <= 8192;
}
bool IsHttpsAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0;
}
} // namespace

// The first problem ends parsing, and a null error pointer just drops its message. args must not
// contain the program's own name, which would count as an unknown option. When an option with a
// value is given twice, the later value stays.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i along makes the loop skip the value it took. The reference a was bound before
        // that, so it still names the option in messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                if (error) *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Does not stop the loop, so a bad option after --help is still an error.
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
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
            if (!IsHttpsAddress(cl.packServer)) {
                if (error) *error = "--pack-server needs an https:// address";
                return std::nullopt;
            }
        } else if (a == "--ca-file") {
            if (!value(cl.caFile)) return std::nullopt;
        } else if (a == "--system-language") {
            if (!value(cl.systemLanguage)) return std::nullopt;
        } else if (a == "--ads") {
            if (!value(cl.ads)) return std::nullopt;
            std::string why;
            // Used as a test only: the parsed behaviour is dropped and cl.ads keeps the text as
            // typed.
            if (!engine::LocalAdvertising::ParseBehaviour(cl.ads, &why)) {
                if (error) *error = "--ads: " + why;
                return std::nullopt;
            }
        } else if (a == "--device-id") {
            if (!value(cl.deviceId)) return std::nullopt;
            if (cl.deviceId.empty()) {
                if (error) *error = "--device-id needs a non-empty identifier";
                return std::nullopt;
            }
        } else if (a == "--app-services-unavailable") {
            cl.appServicesUnavailable = true;
        } else if (a == "--window-size") {
            std::string size;
            if (!value(size)) return std::nullopt;
            if (!ParseSize(size, cl.windowWidth, cl.windowHeight)) {
                if (error) *error = "--window-size needs WIDTHxHEIGHT, e.g. 540x960";
                return std::nullopt;
            }
        } else {
            if (error) *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return cl;
}

// One fixed string joined from adjacent literals, not built from the options in Parse, so a new
// option has to be added here by hand.
std::string CommandLine::Usage() {
    return "Usage: lumivex [options]\n"
           "  --data-dir DIR          keep saves, downloads, the window's place and the log (lumivex.log)\n"
           "                          in DIR, with the usage events (analytics-events.jsonl) and the\n"
           "                          device's identifier (device-id); default $XDG_DATA_HOME/lumivex\n"
           "  --pack-server URL       picture-pack server base address (https://)\n"
           "  --ca-file FILE          check the server's certificate against the authorities in FILE (PEM)\n"
           "                          instead of the system's\n"
           "  --system-language NAME  act as if the device language were NAME (e.g. German)\n"
           "  --offline               act as if there were no network\n"
           "  --ads MODE              how the local adverts fill: filled (default), never (no load\n"
           "                          ever completes), fail[:MESSAGE] (every load fails with\n"
           "                          MESSAGE), random:SEED (a seeded mix of the three)\n"
           "  --device-id ID          act as the device with this unique identifier (test devices)\n"
           "  --app-services-unavailable\n"
           "                          the application-services platform reports missing dependencies\n"
           "  --headless              run without a window\n"
           "  --window-size WxH       open the window at W x H points (default: fits the display)\n"
           "  --automation            read commands on standard input, answer JSON lines:\n"
           "                          tap PATH, tap-at X Y, drag X1 Y1 X2 Y2 SECONDS, key NAME,\n"
           "                          type LETTERS, wait SECONDS, frames N, wait-real SECONDS,\n"
           "                          wait-for CONDITION TIMEOUT (PATH, pref KEY=VALUE or\n"
           "                          text PATH=VALUE), tree,\n"
           "                          state, prefs, log, screenshot FILE [W H], scene, load-scene NAME,\n"
           "                          set-pref KEY VALUE, load-state FILE, quit\n"
           "  --version               print the game's version\n"
           "  --help                  show this text\n";
}
