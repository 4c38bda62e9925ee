/*
 * Lays out text with SDL_ttf and keeps each block as a white texture, keyed by what affects its
 * layout. Get returns a stored block or renders one, shrinking the font size step by step if a fit
 * is asked for. Lookups stamp the block with the current frame, and NewFrame drops those unused
 * for too long.
 */
#include "engine/backend/sdl/TextCache.h"

#include <algorithm>

#include "engine/backend/sdl/TextureUpload.h"
#include "engine/core/Log.h"

namespace engine::sdl {

SurfacePtr TextCache::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, Align align) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    if (!font) return nullptr;
    // The alignment is stored in the font, so it is set before each render and not left as an
    // earlier text had it.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0))));
    return surface;
}

TextCache::Block TextCache::Get(const Request& r) {
    if (r.utf8.empty() || r.pixelSize <= 0) return {};
    const bool fit = r.shrinkToFit && r.fitWidth > 0 && r.fitHeight > 0;
    // The fit fields count as 0 when no fit applies, so requests that differ only in those share a
    // block.
    const Key key{r.utf8, r.pixelSize, r.bold, r.wrapWidth, static_cast<int>(r.align), fit,
                  fit ? r.minPixelSize : 0, fit ? r.fitWidth : 0, fit ? r.fitHeight : 0};
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.Get();
    }

    int size = r.pixelSize;
    SurfacePtr surface = Render(r.utf8, size, r.bold, r.wrapWidth, r.align);
    if (fit) {
        const int floor = std::clamp(r.minPixelSize, 1, r.pixelSize);
        // Steps of about 5% keep the search short for long texts.
        while (surface && size > floor && (surface->w > r.fitWidth || surface->h > r.fitHeight)) {
            // From 48 the step is 2, giving 46; below 20 the division gives 0, so the step is held
            // at 1 and the loop ends. A text that is still too large at the floor is kept at that
            // size.
            size = std::max(floor, size - std::max(1, size / 20));
            surface = Render(r.utf8, size, r.bold, r.wrapWidth, r.align);
        }
    }
    Entry entry;
    if (surface) {
        ArgbPixels px = FromSurface(surface.get());
        entry.texture = MakeTexture(renderer_, px);
        entry.pixelSize = size;
        if (entry.texture) entry.pixels = keepPixels_ ? std::move(px) : ArgbPixels{px.width, px.height, {}};
    }
    // A failed layout is kept too, so a missing font costs nothing on later frames.
    entry.lastUsed = frame_;
    return blocks_.emplace(key, std::move(entry)).first->second.Get();
}

void TextCache::NewFrame(uint64_t frame, uint64_t maxAge) {
    frame_ = frame;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
