/*
 * Opens a font the first time its size and weight are asked for and keeps it until the set is
 * destroyed. A failure is remembered per file, not per size, so one bad file is tried and logged
 * once.
 */
#include "engine/backend/sdl/FontSet.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::sdl {

FontSet::FontSet() : FontSet(kRegularPath, kBoldPath) {}

FontSet::FontSet(std::filesystem::path regular, std::filesystem::path bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("Text drawing is off: ") + TTF_GetError());
}

FontSet::~FontSet() {
    // Fonts must be closed before TTF_Quit; the map can also hold nulls.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* FontSet::Open(const std::filesystem::path& file, int pixelSize, bool& reported) {
    if (reported) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        reported = true;
        Log::Error("Font " + file.string() + " cannot be opened (" + TTF_GetError() + "); its texts draw nothing");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Once the bold file has failed, bold requests share the regular entries.
    const std::pair<int, bool> key{pixelSize, bold && !boldMissing_};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = key.second ? Open(bold_, pixelSize, boldMissing_) : Open(regular_, pixelSize, regularMissing_);
    // Open has just set boldMissing_, and the retry asks for regular, so this recurses once at
    // most.
    if (!font && key.second) return Get(pixelSize, false);
    fonts_[key] = font;
    return font;
}

} // namespace engine::sdl
