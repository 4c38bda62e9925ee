/*
 * Reads the command line in one pass into a ServerOptions and then checks the settings against
 * each other. Parse stops at the first bad argument, and its reason goes out through fail. The
 * helpers write their results only when the whole text is good. Rules that span several options
 * wait until the loop has ended, so the order of the options does not matter, and a repeated
 * option keeps its last value.
 */
#include "server/ServerOptions.h"

#include <charconv>

#include "engine/platform/InstallLayout.h"

namespace {

// The whole text must be one number from low to high. from_chars takes no leading space or '+',
// and the check of end refuses what follows the digits: "80x" stops at the 'x' and fails. On
// failure out keeps its old value.
bool ParseNumber(const std::string& text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// "HOST:PORT", or "[V6]:PORT" for an IPv6 address.
bool ParseListen(const std::string& text, std::string& host, int& port) {
    // The last colon is the one before the port, since an IPv6 address has colons of its own:
    // "[::1]:8443" splits into "[::1]" and "8443". A colon at 0 would mean an empty host.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string h = text.substr(0, colon);
    if (h.front() == '[') {
        // Three characters are the least that leaves something between the brackets. The host is
        // kept without them, so "[::]" becomes the "::" that IsWildcardHost looks for.
        if (h.size() < 3 || h.back() != ']') return false;
        h = h.substr(1, h.size() - 2);
    } else if (h.find(':') != std::string::npos) {
        // Without brackets it would be unclear where an IPv6 address ends and the port begins.
        return false;
    }
    if (!ParseNumber(text.substr(colon + 1), 0, 65535, port)) return false;
    host = h;
    return true;
}

bool IsHttpAddress(const std::string& url) {
    for (const std::string scheme : {"https://", "http://"})
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

} // namespace

std::filesystem::path ServerOptions::DefaultContentFolder() {
    // The package puts the tables beside the program; a build uses its source tree's.
    if (std::filesystem::path shared = engine::InstallLayout::SharedFolder("lumivex-packserver"); !shared.empty())
        return shared / "content";
    return LUMIVEX_CONTENT_DIR;
}

bool ServerOptions::IsWildcardHost(const std::string& host) {
    return host.empty() || host == "0.0.0.0" || host == "::";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    ServerOptions o;
    auto fail = [&](std::string why) -> std::optional<ServerOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Moves i past the value, so the loop does not read it as an option. The next argument is
        // taken as it stands, even when it begins with dashes.
        auto value = [&] {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        const bool takesValue = a == "--packs" || a == "--content" || a == "--listen" || a == "--cert" ||
                                a == "--key" || a == "--public-base-url" || a == "--read-timeout" || a == "--threads";
        // The value is fetched before the chain below, so each branch that uses v finds it filled.
        if (takesValue && !value()) return fail(a + " needs a value");
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--plain-http") {
            o.plainHttp = true;
        } else if (a == "--packs") {
            o.packs = v;
        } else if (a == "--content") {
            o.content = v;
        } else if (a == "--cert") {
            o.cert = v;
        } else if (a == "--key") {
            o.key = v;
        } else if (a == "--listen") {
            if (!ParseListen(v, o.host, o.port)) return fail("--listen needs HOST:PORT (e.g. 127.0.0.1:8443 or [::1]:8443)");
        } else if (a == "--public-base-url") {
            while (!v.empty() && v.back() == '/') v.pop_back();
            // The lists add "/" and the picture's path to this address: a '/' left at its end
            // would be doubled, and after a '?' or '#' the picture's path would no longer be part
            // of the URL's path.
            if (!IsHttpAddress(v) || v.find_first_of("?# ") != std::string::npos)
                return fail("--public-base-url needs an http:// or https:// address without a query");
            o.publicBaseUrl = v;
        } else if (a == "--read-timeout") {
            if (!ParseNumber(v, 1, 300, o.readTimeoutSeconds)) return fail("--read-timeout needs 1 to 300 seconds");
        } else if (a == "--threads") {
            if (!ParseNumber(v, 1, 1024, o.threads)) return fail("--threads needs 1 to 1024");
        } else {
            return fail("unknown option " + a);
        }
    }
    // Returns before the checks on missing settings, so "--help" works alone. An unknown option
    // beside it still fails, since the loop reads every argument first.
    if (o.help || o.version) return o;
    if (o.packs.empty()) return fail("--packs DIR is needed");
    if (o.content.empty()) o.content = DefaultContentFolder();
    if (o.plainHttp && (!o.cert.empty() || !o.key.empty()))
        return fail("--plain-http takes no --cert or --key: TLS ends at the proxy in front");
    if (!o.plainHttp && (o.cert.empty() || o.key.empty()))
        return fail("--cert FILE and --key FILE are needed (or --plain-http behind a TLS proxy)");
    if (IsWildcardHost(o.host) && o.publicBaseUrl.empty())
        return fail("--public-base-url is needed when listening on every address");
    return o;
}

std::string ServerOptions::Usage() {
    // The defaults in this text are written by hand: a change to host, port or readTimeoutSeconds
    // in ServerOptions needs the same change here.
    return "Usage: lumivex-packserver --packs DIR [options]\n"
           "Answers the pack-list request (POST /lumivex/pack/get-image-list, form fields id and language)\n"
           "and serves the pack pictures at /lumivex/pack/images/<Folder>/<Folder>_<n>.jpg.\n"
           "  --packs DIR             the pack folder the content build writes (build-*/packs)\n"
           "  --content DIR           the content tables with the words (default: the installed\n"
           "                          share/lumivex-packserver/content, else this tree's content/)\n"
           "  --listen HOST:PORT      where to listen (default 127.0.0.1:8443; port 0 picks a free one)\n"
           "  --cert FILE             the certificate chain (PEM)\n"
           "  --key FILE              its private key (PEM, unencrypted; keep it readable by this user only)\n"
           "  --plain-http            speak plain HTTP, for a TLS-terminating proxy in front\n"
           "  --public-base-url URL   where clients fetch the pictures: this server's own\n"
           "                          .../lumivex/pack/images, or a static host or CDN serving the pack\n"
           "                          folder as it is (default: this server)\n"
           "  --read-timeout SECONDS  a client that sends nothing for this long is dropped (default 5)\n"
           "  --threads N             request threads (default: one per processor, at least 8)\n"
           "  --version               print the server's version\n"
           "  --help                  show this text\n"
           "It prints \"listening on URL\" once it serves, then one line per request:\n"
           "time, method, path, status, bytes sent and the time taken.\n";
}
