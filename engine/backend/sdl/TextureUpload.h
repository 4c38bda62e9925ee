#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/platform/Bitmap.h"

namespace engine::sdl {

// Pixels in the renderer's native order: 0xAARRGGBB per pixel, rows top to bottom.
struct ArgbPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

ArgbPixels ToArgb(const Bitmap& bitmap);
// A static, alpha-blended, linearly scaled texture; null (one error line) when SDL refuses.
TexturePtr MakeTexture(SDL_Renderer* renderer, const ArgbPixels& pixels);
// Replaces the texture's pixels, or makes a new texture when the size changed.
bool UpdateTexture(SDL_Renderer* renderer, TexturePtr& texture, const ArgbPixels& pixels);
// Converts a surface to ARGB pixels (any format SDL knows).
ArgbPixels FromSurface(SDL_Surface* surface);

} // namespace engine::sdl
