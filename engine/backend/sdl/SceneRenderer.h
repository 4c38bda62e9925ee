#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/ShapeCache.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace engine::sdl {

// Draws the object tree through an SDL renderer, hardware or software alike: roots and children in
// sibling order, each object's widgets before its children, the children of a RectMask's object
// clipped to its rectangle. The 1080 x 1920 canvas is scaled to fit the renderer's output whole
// and centred; the bars around it stay dark and nothing is drawn into them. Shapes, sprites and
// texts become textures once and are reused while they are drawn.
class SceneRenderer {
public:
    static constexpr Color kBarColor{0.06f, 0.07f, 0.09f, 1.f};
    // Frames a texture may go undrawn before it is dropped.
    static constexpr uint64_t kCacheAge = 300;

    // The renderer must outlive this object.
    explicit SceneRenderer(SDL_Renderer* renderer);
    SceneRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts);

    // Clears the output and draws every active widget of the engine's loaded scenes.
    void Draw(const Engine& engine);

    struct Stats {
        int images = 0;
        int texts = 0;
        uint64_t spriteUploads = 0;
        size_t cachedTextures = 0;
        // Draws that had to tint or scale on the fly.
        int modulated = 0;
    };
    // Counts of the last Draw.
    Stats stats() const;

private:
    struct Quad {
        // No texture: a plain coloured rectangle.
        TextureRef ref{};
        // The part of the texture to show, in its pixels; whole when w or h is 0.
        SDL_FRect source{};
        Vec2 min{};
        Vec2 size{};
        Color color{};
        // A local rectangle that an opaque widget drawn next will cover: skipped where it is
        // cheap to (the middle of a panel's shadow). Zero size: none.
        Vec2 holeMin{};
        Vec2 holeSize{};
    };

    void DrawObject(const GameObject& object, const Affine2& parentToWorld);
    void DrawImage(const Image& image, const Affine2& toWorld);
    void DrawText(const Text& text, const Affine2& toWorld);
    void DrawDecoration(const Image& image, const Affine2& toWorld, bool shadow);
    void DrawQuad(const Quad& quad, const Affine2& toWorld);
    void DrawRadial(const Image& image, SDL_Texture* texture, Vec2 min, Vec2 size, Color color, const Affine2& toWorld);
    // The texture to draw with the colour, preferring a ready-made copy; sets its modulation and blending.
    TextureVariant::Choice Prepare(const TextureRef& ref, Color color, int width, int height);
    // A one-to-one copy: opaque rows without blending, the hole left out.
    void CopyNative(const TextureVariant::Choice& choice, const SDL_Rect& dst, const SDL_Rect* hole);
    Vec2 ToPixel(Vec2 world) const;
    // The screen box of a transform's rectangle, in whole pixels.
    SDL_Rect PixelBounds(const Transform& transform, const Affine2& toWorld) const;

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::unique_ptr<FontSet> fonts_;
    SpriteTextures sprites_;
    ShapeCache shapes_;
    TextCache texts_;
    uint64_t frame_ = 0;
    float scale_ = 1.f;
    Vec2 output_{};
    // Where drawing may go now: the canvas, narrowed by the clipping masks above the object drawn.
    SDL_Rect clip_{};
    Stats stats_{};
};

} // namespace engine::sdl
