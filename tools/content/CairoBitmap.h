#pragma once
#include <cairo.h>

#include <memory>

#include "engine/platform/Bitmap.h"

// cairo's image surfaces (premultiplied, native-endian ARGB) to and from the codec's straight RGBA bytes.
class CairoBitmap {
public:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    using Context = std::unique_ptr<cairo_t, ContextDeleter>;

    static engine::Bitmap ToBitmap(cairo_surface_t* surface);
    // Null when the bitmap is invalid or cairo has no memory for it.
    static Surface ToSurface(const engine::Bitmap& bitmap);
};
