/*
 * Chooses the pack server's base address, a process-wide override or else the built-in one, and
 * builds the list request's address from it.
 */
#include "game/data/BuildSettings.h"

namespace {

std::string& PackServerOverride() {
    static std::string url;
    return url;
}

} // namespace

std::string BuildSettings::PackServerBaseUrl() {
    return PackServerOverride().empty() ? std::string(kPackServerBaseUrl) : PackServerOverride();
}

// Every slash at the end goes, so a text of slashes alone becomes empty and brings the default
// back.
void BuildSettings::SetPackServerBaseUrl(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    PackServerOverride() = std::string(url);
}

std::string_view BuildSettings::Version() { return LUMIVEX_VERSION; }

std::string BuildSettings::PackListUrl() { return PackServerBaseUrl() + std::string(kPackListPath); }
