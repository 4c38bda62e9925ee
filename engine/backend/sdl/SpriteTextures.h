#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/TextureVariant.h"
#include "engine/ui/Sprite.h"

namespace engine::sdl {

// The textures of sprites, made on first use and uploaded again only when a sprite's revision
// moves (the picture cover changes its pixels in place). A rounded variant has its corners cut
// on the CPU once, so both renderers draw the same shape.
class SpriteTextures {
public:
    // `keepPixels`: keep each texture's pixels for tinted and scaled copies (the software renderer).
    SpriteTextures(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {}

    // The sprite's texture, with its corners rounded by `radius` texture pixels when above 0.
    // Nothing for a sprite without pixels (logged once per sprite name).
    TextureRef Get(const std::shared_ptr<Sprite>& sprite, float radius);

    // Starts frame `frame`: forgets sprites that are gone or were not drawn for `maxAge` frames.
    void NewFrame(uint64_t frame, uint64_t maxAge);
    size_t size() const { return entries_.size(); }
    // Uploads done so far (first uploads and re-uploads).
    uint64_t uploads() const { return uploads_; }

private:
    using Key = std::pair<const Sprite*, int>;
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        uint64_t revision = 0;
        TexturePtr texture;
        ArgbPixels pixels;
        bool opaque = false;
        std::pair<int, int> opaqueRows{0, 0};
        TextureVariant variant;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_ = nullptr;
    bool keepPixels_ = false;
    std::map<Key, Entry> entries_;
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
};

} // namespace engine::sdl
