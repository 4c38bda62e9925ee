/*
 * Copies images pixel by pixel between cairo surfaces and bitmaps, dividing the colours by alpha
 * on the way out and multiplying on the way in. cairo's rows are stepped by its stride, which may
 * include padding, while bitmap rows are packed at four bytes a pixel.
 */
#include "tools/content/CairoBitmap.h"

#include <algorithm>
#include <cstdint>

// The surface must be an ARGB32 image surface, as each pixel is read as one 32-bit word. It stays
// the caller's.
engine::Bitmap CairoBitmap::ToBitmap(cairo_surface_t* surface) {
    // cairo may still hold pending drawing, so it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    engine::Bitmap bitmap;
    bitmap.width = cairo_image_surface_get_width(surface);
    bitmap.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4);
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* out = &bitmap.rgba[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) * 4];
        for (int x = 0; x < bitmap.width; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero, and at 255 the colours are already straight.
            if (a != 0 && a != 255) {
                // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                // The cap keeps a colour larger than its alpha from overflowing the byte.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return bitmap;
}

CairoBitmap::Surface CairoBitmap::ToSurface(const engine::Bitmap& bitmap) {
    if (!bitmap.IsValid()) return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    // cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* in = &bitmap.rgba[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) * 4];
        for (int x = 0; x < bitmap.width; ++x, in += 4) {
            const uint32_t a = in[3];
            // The reverse of the division in ToBitmap, rounded: 128 at alpha 128 gives (16384 +
            // 127) / 255 = 64.
            const uint32_t r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255, b = (in[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels changed behind its back, so that it drops anything it cached.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}
