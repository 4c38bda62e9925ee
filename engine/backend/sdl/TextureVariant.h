#pragma once
#include <cstdint>
#include <utility>

#include <SDL.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/TextureUpload.h"

namespace engine::sdl {

// A copy of a texture already tinted and scaled the way it is drawn, for SDL's software renderer:
// there a tinted or scaled copy costs several times a plain blend, so a widget that keeps its
// colour and size gets its own pixels. A copy is made once the same look was asked for two frames
// running, so a fade or a scaling tween (a new look every frame) never makes one copy per frame;
// those frames draw the original with colour modulation.
class TextureVariant {
public:
    struct Look {
        // 0xAARRGGBB tint; 0xFFFFFFFF is none.
        uint32_t colour = 0xFFFFFFFFu;
        // The drawn size in pixels; 0 keeps the texture's own size.
        int width = 0;
        int height = 0;
        bool operator==(const Look&) const = default;
    };
    struct Choice {
        SDL_Texture* texture = nullptr;
        // True when the caller must still tint (and scale) the texture it got.
        bool modulate = true;
        // Every pixel opaque: the copy needs no blending.
        bool opaque = false;
        // Rows [opaqueFrom, opaqueTo) of a ready-made copy are fully opaque and can be copied
        // without blending (the middle of a rounded panel).
        int opaqueFrom = 0;
        int opaqueTo = 0;
    };

    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    // Copies larger than this many pixels are not made.
    static constexpr int64_t kMaxPixels = 4096 * 4096;

    // `pixels` are the original's (empty when none are kept: then the original is always chosen).
    Choice Choose(SDL_Renderer* renderer, SDL_Texture* original, bool originalOpaque, std::pair<int, int> originalRows,
                  const ArgbPixels& pixels, Look look);
    static bool IsOpaque(const ArgbPixels& pixels);
    // The longest run of fully opaque rows, as [from, to).
    static std::pair<int, int> OpaqueRows(const ArgbPixels& pixels);

    static uint32_t Pack(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    }

private:
    ArgbPixels Make(const ArgbPixels& pixels, Look look) const;

    TexturePtr texture_;
    Look have_{};
    Look last_{};
    bool hasLast_ = false;
    bool opaque_ = false;
    std::pair<int, int> opaqueRows_{0, 0};
};

// A cached texture as the caches hand it out: the texture, its size, and what a software
// renderer needs to make tinted and scaled copies of it.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
    // The texture's own fully opaque rows (software renderer only).
    std::pair<int, int> opaqueRows{0, 0};
    const ArgbPixels* pixels = nullptr;
    TextureVariant* variant = nullptr;
};

} // namespace engine::sdl
