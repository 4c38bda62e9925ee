/*
 * Gives SDL textures, surfaces, renderers and windows unique_ptr types whose deleters call the
 * matching SDL function.
 */
#pragma once
#include <memory>

#include <SDL.h>

namespace engine::sdl {

// Owning handles for SDL objects, so every early return frees what was made.
struct TextureDeleter {
    void operator()(SDL_Texture* t) const {
        if (t) SDL_DestroyTexture(t);
    }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const {
        if (s) SDL_FreeSurface(s);
    }
};
// SDL destroys a renderer's remaining textures along with it, so each TexturePtr must be gone
// before its renderer is.
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const {
        if (r) SDL_DestroyRenderer(r);
    }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const {
        if (w) SDL_DestroyWindow(w);
    }
};

using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

} // namespace engine::sdl
