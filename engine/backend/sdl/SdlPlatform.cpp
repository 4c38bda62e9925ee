/*
 * Asks SDL for the user's locales and passes them to DeviceInfo, and opens web addresses through
 * SDL after checking how they begin.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine::sdl {

std::vector<std::string> SdlPlatform::PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends with an entry whose language is null. A country is optional: "de" with "DE"
    // becomes "de_DE", "en" alone stays "en".
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    // The array is one allocation, so a single free covers its strings too; they were copied
    // above.
    SDL_free(locales);
    return out;
}

void SdlPlatform::ApplyPreferredLocales() { DeviceInfo::SetPreferredLocales(PreferredLocales()); }

bool SdlPlatform::OpenUrl(std::string_view url) {
    const std::string text(url);
    const bool web = text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
    if (!web) {
        Log::Error("Not a web address, not opened: " + text);
        return false;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Error("Cannot open " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine::sdl
