/*
 * Carries pixels between bitmaps, surfaces and textures, with 32-bit ARGB as the common form.
 * ToArgb and FromSurface produce it, and MakeTexture and UpdateTexture upload it. An invalid
 * bitmap or empty surface becomes an empty ArgbPixels, which MakeTexture answers with null without
 * logging.
 */
#include "engine/backend/sdl/TextureUpload.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::sdl {

ArgbPixels ToArgb(const Bitmap& bitmap) {
    ArgbPixels out;
    if (!bitmap.IsValid()) return out;
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.pixels.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    const uint8_t* p = bitmap.rgba.data();
    for (uint32_t& px : out.pixels) {
        // Bytes 10 20 30 FF (hex, R G B A) become 0xFF102030.
        px = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
             (static_cast<uint32_t>(p[1]) << 8) | static_cast<uint32_t>(p[2]);
        p += 4;
    }
    return out;
}

TexturePtr MakeTexture(SDL_Renderer* renderer, const ArgbPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
    TexturePtr texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
    if (!texture) {
        Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture.get(), nullptr, pixels.pixels.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

bool UpdateTexture(SDL_Renderer* renderer, TexturePtr& texture, const ArgbPixels& pixels) {
    int w = 0, h = 0;
    // A texture of the same size is overwritten in place and keeps its blend and scale modes.
    if (texture && SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h) == 0 && w == pixels.width &&
        h == pixels.height) {
        return SDL_UpdateTexture(texture.get(), nullptr, pixels.pixels.data(), pixels.width * 4) == 0;
    }
    // If this fails, the caller's handle ends up null and the previous texture is gone.
    texture = MakeTexture(renderer, pixels);
    return texture != nullptr;
}

ArgbPixels FromSurface(SDL_Surface* surface) {
    ArgbPixels out;
    if (!surface || surface->w <= 0 || surface->h <= 0) return out;
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    // Rows are converted using the surface's pitch, which may exceed width times pixel size. The
    // surface stays the caller's to free.
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), surface->w * 4);
    return out;
}

} // namespace engine::sdl
