#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/TextureVariant.h"

namespace engine::sdl {

// Laid-out text blocks as white textures, made once per text, size and box and kept while they
// are drawn; colour comes from the texture's colour and alpha mod.
class TextCache {
public:
    enum class Align { Left, Center, Right };

    struct Block {
        TextureRef ref;
        // The pixel size the text was laid out at (smaller than asked when shrunk to fit).
        int pixelSize = 0;
    };

    struct Request {
        std::string utf8;
        int pixelSize = 0;
        bool bold = false;
        // Break lines at this many pixels; 0 keeps one line (breaking only at newlines).
        int wrapWidth = 0;
        Align align = Align::Center;
        // Shrink down to minPixelSize until the block fits fitWidth x fitHeight (when both are > 0).
        bool shrinkToFit = false;
        int minPixelSize = 1;
        int fitWidth = 0;
        int fitHeight = 0;
    };

    // `keepPixels`: keep each block's pixels for tinted copies (the software renderer).
    TextCache(SDL_Renderer* renderer, FontSet& fonts, bool keepPixels)
        : renderer_(renderer), fonts_(fonts), keepPixels_(keepPixels) {}

    // Nothing (a null texture) for an empty text or when the font is missing.
    Block Get(const Request& request);

    void NewFrame(uint64_t frame, uint64_t maxAge);
    size_t size() const { return blocks_.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int, bool, int, int, int>;
    struct Entry {
        TexturePtr texture;
        ArgbPixels pixels;
        TextureVariant variant;
        int pixelSize = 0;
        uint64_t lastUsed = 0;
        Block Get() { return {{texture.get(), pixels.width, pixels.height, false, {0, 0}, &pixels, &variant}, pixelSize}; }
    };

    SurfacePtr Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, Align align);

    SDL_Renderer* renderer_ = nullptr;
    FontSet& fonts_;
    bool keepPixels_ = false;
    std::map<Key, Entry> blocks_;
    uint64_t frame_ = 0;
};

} // namespace engine::sdl
