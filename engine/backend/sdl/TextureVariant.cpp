/*
 * Keeps one tinted or scaled copy of a texture, so that a look that stays the same need not be
 * worked out at each draw. Choose returns the original, the finished copy, or the original with
 * the second field true while no copy fits. Make scales first and tints afterwards, and the result
 * is measured for opacity before it is handed out. A copy for a new look replaces the previous
 * one.
 */
#include "engine/backend/sdl/TextureVariant.h"

namespace engine::sdl {

bool TextureVariant::IsOpaque(const ArgbPixels& pixels) {
    for (const uint32_t p : pixels.pixels)
        if ((p >> 24) != 0xFF) return false;
    return !pixels.pixels.empty();
}

std::pair<int, int> TextureVariant::OpaqueRows(const ArgbPixels& pixels) {
    std::pair<int, int> best{0, 0};
    int start = -1;
    // Runs one row past the end, where `opaque` is false, to close a run that reaches the bottom.
    // The result is half-open: opaque rows 1 to 3 of 5 give {1, 4}. Of equally long runs the first
    // wins.
    for (int y = 0; y <= pixels.height; ++y) {
        bool opaque = y < pixels.height;
        for (int x = 0; opaque && x < pixels.width; ++x)
            opaque = (pixels.pixels[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)] >>
                      24) == 0xFF;
        if (opaque && start < 0) start = y;
        if (!opaque && start >= 0) {
            if (y - start > best.second - best.first) best = {start, y};
            start = -1;
        }
    }
    return best;
}

TextureVariant::Choice TextureVariant::Choose(SDL_Renderer* renderer, SDL_Texture* original, bool originalOpaque,
                                              std::pair<int, int> originalRows, const ArgbPixels& pixels, Look look) {
    // Asking for the texture's own size means no scaling, so both spellings count as the same
    // look.
    if (look.width == pixels.width && look.height == pixels.height) look.width = look.height = 0;
    if (look.colour == kWhite && look.width == 0)
        return {original, false, originalOpaque, originalRows.first, originalRows.second};
    if (texture_ && have_ == look) return {texture_.get(), false, opaque_, opaqueRows_.first, opaqueRows_.second};
    // 64-bit, because a product such as 50000 x 50000 does not fit in an int.
    const int64_t w = look.width ? look.width : pixels.width, h = look.height ? look.height : pixels.height;
    // A copy is built only when the same look arrives twice in a row here, so a colour that
    // changes at each draw does not cause constant uploads. For looks A, B, B the copy is made at
    // the second B.
    const bool stable = hasLast_ && last_ == look;
    last_ = look;
    hasLast_ = true;
    // Pixels are empty when the caches were told not to keep them, and then no copy is ever made.
    if (!stable || pixels.pixels.empty() || w <= 0 || h <= 0 || w * h > kMaxPixels) return {original, true, false};
    const ArgbPixels made = Make(pixels, look);
    if (!UpdateTexture(renderer, texture_, made)) return {original, true, false};
    have_ = look;
    opaque_ = IsOpaque(made);
    opaqueRows_ = OpaqueRows(made);
    return {texture_.get(), false, opaque_, opaqueRows_.first, opaqueRows_.second};
}

ArgbPixels TextureVariant::Make(const ArgbPixels& pixels, Look look) const {
    ArgbPixels out;
    if (look.width > 0 && look.height > 0) {
        out.width = look.width;
        out.height = look.height;
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.pixels.data()), pixels.width,
                                                              pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
        // Both surfaces only borrow the vectors' memory, so freeing them leaves the pixels alone,
        // and `out.pixels` must not be resized before that.
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), out.width, out.height, 32, out.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
        if (src && dst) SDL_SoftStretchLinear(src, nullptr, dst, nullptr);
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    } else {
        out = pixels;
    }
    if (look.colour != kWhite) {
        const uint32_t ca = look.colour >> 24, cr = (look.colour >> 16) & 0xFF, cg = (look.colour >> 8) & 0xFF,
                       cb = look.colour & 0xFF;
        for (uint32_t& p : out.pixels) {
            // Adding 127 rounds to the nearest value: 200 tinted by 128 gives 25727 / 255 = 100. A
            // factor of 255 leaves the channel unchanged.
            const uint32_t a = ((p >> 24) * ca + 127) / 255, r = (((p >> 16) & 0xFF) * cr + 127) / 255,
                           g = (((p >> 8) & 0xFF) * cg + 127) / 255, b = ((p & 0xFF) * cb + 127) / 255;
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

} // namespace engine::sdl
