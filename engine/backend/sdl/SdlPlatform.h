#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// The desktop's platform facts through SDL: preferred locales for the system language, and opening
// web addresses in the user's browser.
class SdlPlatform {
public:
    // The system's preferred locales, most preferred first ("de_DE", "en").
    static std::vector<std::string> PreferredLocales();
    // Hands them to DeviceInfo, which maps them to the language number.
    static void ApplyPreferredLocales();
    // Only http and https addresses are opened; false (one line) otherwise or when SDL cannot.
    static bool OpenUrl(std::string_view url);
};

} // namespace engine::sdl
