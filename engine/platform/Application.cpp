/*
 * Checks web addresses and hands them to one replaceable callback, whose own result becomes the
 * caller's answer. The callback sits in a function-local static that is read and written without a
 * lock, and while it is empty an accepted address is only logged.
 */
#include "engine/platform/Application.h"

#include <utility>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    // Runs once, on first use, and registers a callback that empties the opener.
    static const bool registered = (ClassState::Register([] { Opener() = nullptr; }), true);
    (void)registered;
    return opener;
}

bool IsWebAddress(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    // A control character could split what a shell or a log line makes of it.
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return scheme && url.size() > 8;
}

} // namespace

bool Application::OpenURL(std::string_view url) {
    const std::string text(url);
    if (!IsWebAddress(url)) {
        Log::Error("Not a web address, not opened: " + text);
        return false;
    }
    if (!Opener()) {
        Log::Info("Would open " + text);
        return true;
    }
    return Opener()(text);
}

void Application::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

} // namespace engine
