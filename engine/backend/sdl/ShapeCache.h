#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include <SDL.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/TextureVariant.h"

namespace engine::sdl {

// White rounded shapes with anti-aliased edges, made once per pixel size and kept as textures:
// panel fills, outlines and soft shadows. Colour comes from the texture's colour and alpha mod.
class ShapeCache {
public:
    // `keepPixels`: keep each shape's pixels for tinted copies (the software renderer).
    ShapeCache(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {}

    // A filled rounded rectangle of width x height pixels.
    TextureRef Fill(int width, int height, float radius);
    // Only the ring of `lineWidth` pixels along the edge of the same shape.
    TextureRef Ring(int width, int height, float radius, float lineWidth);
    // The shape blurred by `softness` pixels; the texture is larger by `Margin(softness)` on each side.
    TextureRef Shadow(int width, int height, float radius, float softness);
    static int Margin(float softness);

    // Starts frame `frame`: drops textures not asked for in the last `maxAge` frames.
    void NewFrame(uint64_t frame, uint64_t maxAge);
    size_t size() const { return shapes_.size(); }

    // Coverage of a pixel whose centre lies `distance` pixels outside the shape (negative inside).
    static float Coverage(float distance) { return distance <= -0.5f ? 1.f : (distance >= 0.5f ? 0.f : 0.5f - distance); }
    // Signed distance from (x, y) to a rounded rectangle of half extents (hx, hy) centred at 0.
    static float RoundedRectDistance(float x, float y, float hx, float hy, float radius);

private:
    enum class Kind { Fill, Ring, Shadow };
    // Kind, width, height, radius and line or softness in quarter pixels.
    using Key = std::tuple<Kind, int, int, int, int>;
    struct Entry {
        TexturePtr texture;
        ArgbPixels pixels;
        std::pair<int, int> opaqueRows{0, 0};
        TextureVariant variant;
        uint64_t lastUsed = 0;
    };

    TextureRef Get(Kind kind, int width, int height, float radius, float extra);
    ArgbPixels Make(Kind kind, int width, int height, float radius, float extra) const;

    SDL_Renderer* renderer_ = nullptr;
    bool keepPixels_ = false;
    std::map<Key, Entry> shapes_;
    uint64_t frame_ = 0;
};

} // namespace engine::sdl
