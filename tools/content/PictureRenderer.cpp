/*
 * Draws SVG pictures into bitmaps with librsvg and Cairo, on a gradient with a shadow, as a
 * rounded flag card, alone on a clear ground, or on a logo card. The public renderers share one
 * path: check the size, parse the SVG, create the surface and check its status, paint the layers
 * from back to front, then convert the surface to a bitmap. A failure at any of these checks or in
 * drawing the SVG gives nullopt, with the reason in *error if the caller passed one. Positions and
 * sizes are mostly shares of the picture's side, so the look scales with it.
 */
#include "tools/content/PictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <librsvg/rsvg.h>

#include "tools/content/CairoBitmap.h"

namespace {

// The subject's longer side as a share of the picture's side: 0.80 of 1024 is about 819 pixels.
constexpr double kEmojiShare = 0.80;
constexpr double kFlagShare = 0.84;
constexpr double kFlagCornerShare = 0.045;
// The shadow is drawn small and stretched: the stretch is the blur.
constexpr int kShadowShrink = 14;
constexpr double kShadowAlpha = 0.22;
// How far the shadow sits below its shape, as a share of the side.
constexpr double kShadowDrop = 0.018;

struct HandleDeleter {
    // An RsvgHandle is a reference-counted GObject, so it is released by dropping the reference,
    // not by delete.
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Surface = CairoBitmap::Surface;
using Context = CairoBitmap::Context;
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;
engine::Bitmap ToBitmap(cairo_surface_t* surface) { return CairoBitmap::ToBitmap(surface); }

// Returns false so that bool functions can fail in one statement. The reason is taken by value,
// which lets PaintShadow pass *error itself.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Gives null on failure. The GError belongs to this function, so its message is copied into *error
// before it is freed.
Handle OpenSvg(std::string_view svg, std::string* error) {
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (!handle) {
        Fail(error, std::string("the SVG cannot be read: ") + (gerror ? gerror->message : "unknown error"));
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    return Handle(handle);
}

// The document's own proportions, from its viewBox or size; square when it names neither.
double AspectOf(RsvgHandle* handle) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    // A viewBox of 640 x 480 gives 1.33. Zero or negative sizes fall through to the next choice,
    // so the result is positive and callers can divide by it.
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) return viewBox.width / viewBox.height;
    if (hasWidth && hasHeight && width.length > 0 && height.length > 0) return width.length / height.length;
    return 1.0;
}

// librsvg fits the document into the viewport with its proportions kept, centred in any spare
// room. A caller that wants it stretched has to scale the context, as RenderIcon does.
bool Draw(cairo_t* cr, RsvgHandle* handle, double x, double y, double w, double h, std::string* error) {
    const RsvgRectangle viewport{x, y, w, h};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &gerror)) {
        Fail(error, std::string("the SVG cannot be drawn: ") + (gerror ? gerror->message : "unknown error"));
        if (gerror) g_error_free(gerror);
        return false;
    }
    return true;
}

// Only builds the path; the caller then clips, fills or strokes it. Cairo joins the four corner
// arcs with straight lines, clockwise from the top right.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side so that the arcs do not overlap: a 100 x 40 box asked for 30
    // gets 20.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, Cairo would draw a line from an earlier current point to the first
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the whole surface, with the gradient running from the top left corner to the bottom right.
void PaintBackground(cairo_t* cr, const Background& background, int size) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(gradient, 0, background.from.r, background.from.g, background.from.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, background.to.r, background.to.g, background.to.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context holds its own reference to the source, so this drops only ours.
    cairo_pattern_destroy(gradient);

    // A soft light behind the subject.
    const double c = size / 2.0;
    // Centred a little above the middle: at 1024 the centre is (512, 461) and the radius 635. The
    // last stop is fully clear, so the corners beyond it keep the plain gradient.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c * 0.9, 0, c, c * 0.9, size * 0.62);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// Draws `shape` (which draws at full scale into the context it gets) small, then stretches it back as
// a dark, blurred mask a little below where the shape stands.
template <class Shape>
bool PaintShadow(cairo_t* cr, int size, Shape shape, std::string* error) {
    // At 1024 this gives 1024 / 14 = 73 pixels; small pictures still get 8.
    const int small = std::max(8, size / kShadowShrink);
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, small, small));
    Context mcr(cairo_create(mask.get()));
    // Taken from the rounded size, not from kShadowShrink, so that stretching by 1 / scale gives
    // back the full side.
    const double scale = static_cast<double>(small) / size;
    cairo_scale(mcr.get(), scale, scale);
    // Keeps the reason the shape has already stored and falls back to a general one if there is
    // none.
    if (!shape(mcr.get())) return Fail(error, error && !error->empty() ? *error : "the shadow cannot be drawn");
    cairo_surface_flush(mask.get());

    cairo_save(cr);
    // Comes before the scale, so the drop is in full-size pixels: about 18 at 1024.
    cairo_translate(cr, 0, size * kShadowDrop);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_rgba(cr, 0.05, 0.08, 0.18, kShadowAlpha);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Only the mask's alpha counts here. The colour is the dark source set above, whatever colours
    // the shape was drawn in.
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    return true;
}

// The logo's rounded gradient card with a soft glow centred at glowY (a share of the height).
void PaintLogoCard(cairo_t* cr, const Background& background, double w, double h, double glowY) {
    // Drawn from the current origin, so the caller places the card by translating first. A 1024 x
    // 640 logo gets corners of about 90.
    const double radius = std::min(w, h) * 0.14;
    cairo_save(cr);
    RoundedRect(cr, 0, 0, w, h, radius);
    cairo_clip(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, background.from.r, background.from.g, background.from.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, background.to.r, background.to.g, background.to.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * glowY, 0, w / 2, h * glowY, h * 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Lifts the clip again, so what the caller draws next is not cut to the card.
    cairo_restore(cr);
}

} // namespace

// Paints the background, then the shadow, then the subject. A flag also gets a white ground and a
// thin outline, so that light flags stand out from the background.
std::optional<engine::Bitmap> PictureRenderer::RenderPicture(std::string_view svg, const Background& background,
                                                            int size, PictureStyle style, std::string* error) {
    if (size <= 0) {
        Fail(error, "the picture size must be positive");
        return std::nullopt;
    }
    const Handle handle = OpenSvg(svg, error);
    if (!handle) return std::nullopt;

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    // Cairo reports a failed creation through the surface's status, not through a null pointer, so
    // the status has to be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Fail(error, "no memory for a picture of side " + std::to_string(size));
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()));
    PaintBackground(cr.get(), background, size);

    const double aspect = AspectOf(handle.get());
    const double share = style == PictureStyle::Flag ? kFlagShare : kEmojiShare;
    double w = size * share, h = size * share;
    // The longer side takes the full share and the other follows: a flag of aspect 2 at 1024 is
    // 860 x 430, one of aspect 0.5 is 430 x 860.
    if (aspect >= 1) h = w / aspect;
    else w = h * aspect;
    const double x = (size - w) / 2, y = (size - h) / 2;

    if (style == PictureStyle::Emoji) {
        // Uses the full-size coordinates for the shadow too; PaintShadow has already scaled the
        // context it passes in.
        auto shape = [&](cairo_t* c) { return Draw(c, handle.get(), x, y, w, h, error); };
        if (!PaintShadow(cr.get(), size, shape, error)) return std::nullopt;
        if (!Draw(cr.get(), handle.get(), x, y, w, h, error)) return std::nullopt;
    } else {
        const double radius = size * kFlagCornerShare;
        // The shadow needs just the card's outline, so an opaque fill stands in for the flag.
        auto card = [&](cairo_t* c) {
            RoundedRect(c, x, y, w, h, radius);
            cairo_set_source_rgb(c, 0, 0, 0);
            cairo_fill(c);
            return true;
        };
        if (!PaintShadow(cr.get(), size, card, error)) return std::nullopt;
        cairo_save(cr.get());
        RoundedRect(cr.get(), x, y, w, h, radius);
        cairo_clip(cr.get());
        // White shows through wherever the flag itself is transparent.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        // Flags are drawn to fill their card whatever their own proportions.
        cairo_translate(cr.get(), x, y);
        cairo_scale(cr.get(), w / (h * aspect), 1);
        const bool drawn = Draw(cr.get(), handle.get(), 0, 0, h * aspect, h, error);
        // Comes before the outline is drawn, because the clip would cut off the outer half of the
        // line.
        cairo_restore(cr.get());
        if (!drawn) return std::nullopt;
        RoundedRect(cr.get(), x, y, w, h, radius);
        cairo_set_source_rgba(cr.get(), 0.1, 0.12, 0.2, 0.18);
        // About 4 pixels at 1024, and never thinner than 1.
        cairo_set_line_width(cr.get(), std::max(1.0, size * 0.004));
        cairo_stroke(cr.get());
    }
    return ToBitmap(surface.get());
}

// A positive cornerShare gives a rounded card that the picture fills, stretched if need be. With 0
// the picture is fitted into the whole area and the rest stays clear.
std::optional<engine::Bitmap> PictureRenderer::RenderIcon(std::string_view svg, int width, int height,
                                                         double cornerShare, std::string* error) {
    if (width <= 0 || height <= 0) {
        Fail(error, "the icon size must be positive");
        return std::nullopt;
    }
    const Handle handle = OpenSvg(svg, error);
    if (!handle) return std::nullopt;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Fail(error, "no memory for an icon of " + std::to_string(width) + "x" + std::to_string(height));
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()));
    if (cornerShare > 0) {
        const double inset = std::max(1.0, std::min(width, height) * 0.01);
        const double w = width - 2 * inset, h = height - 2 * inset;
        RoundedRect(cr.get(), inset, inset, w, h, std::min(w, h) * cornerShare);
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_save(cr.get());
        cairo_translate(cr.get(), inset, inset);
        // Stretches the picture to the card. At 256 x 192 the card is 252.16 x 188.16; a flag of
        // aspect 1.5 is drawn 282.24 wide and squeezed by 0.893 to 252.16. Drawn straight into the
        // card, it would leave bars.
        cairo_scale(cr.get(), w / (h * AspectOf(handle.get())), 1);
        const bool drawn = Draw(cr.get(), handle.get(), 0, 0, h * AspectOf(handle.get()), h, error);
        cairo_restore(cr.get());
        if (!drawn) return std::nullopt;
        // The clip was set before cairo_save, so cairo_restore brings it back, and it has to be
        // removed here for the outline to show in full.
        cairo_reset_clip(cr.get());
        RoundedRect(cr.get(), inset, inset, w, h, std::min(w, h) * cornerShare);
        cairo_set_source_rgba(cr.get(), 0.1, 0.12, 0.2, 0.25);
        cairo_set_line_width(cr.get(), inset * 1.5);
        cairo_stroke(cr.get());
    } else if (!Draw(cr.get(), handle.get(), 0, 0, width, height, error)) {
        return std::nullopt;
    }
    return ToBitmap(surface.get());
}

std::optional<engine::Bitmap> PictureRenderer::RenderLogo(std::string_view svg, const Background& background,
                                                         std::string_view title, int width, int height,
                                                         std::string* error) {
    if (width <= 0 || height <= 0) {
        Fail(error, "the logo size must be positive");
        return std::nullopt;
    }
    const Handle handle = OpenSvg(svg, error);
    if (!handle) return std::nullopt;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Fail(error, "no memory for a logo of " + std::to_string(width) + "x" + std::to_string(height));
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()));
    const double w = width, h = height;
    PaintLogoCard(cr.get(), background, w, h, 0.3);

    // At 640 high the picture is 320 square and spans 45 to 365 from the top, which leaves the
    // lower part to the title.
    const double side = h * 0.5;
    if (!Draw(cr.get(), handle.get(), (w - side) / 2, h * 0.07, side, side, error)) return std::nullopt;

    // Cairo wants a terminated string, which a string_view does not promise.
    const std::string text(title);
    cairo_select_font_face(cr.get(), "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = h * 0.2;
    cairo_text_extents_t extents{};
    // Shrinks the title by 8% a round until it takes at most 86% of the width: at 640 high it
    // tries 128, then 117.8, then 108.3. The lower limit ends the loop for a very long title,
    // which may then still be wider.
    for (;; size *= 0.92) {
        cairo_set_font_size(cr.get(), size);
        cairo_text_extents(cr.get(), text.c_str(), &extents);
        if (extents.width <= w * 0.86 || size < 8) break;
    }
    // Centres the ink, not the text's origin. With a width of 1024, an ink width of 600 and a
    // bearing of 10, x is 212 - 10 = 202, and the ink runs from 212 to 812.
    const double x = (w - extents.width) / 2 - extents.x_bearing;
    // The baseline of the text, not its top.
    const double y = h * 0.86;
    // The dark copy goes first, slightly right and down, so the white text lies over it.
    cairo_move_to(cr.get(), x + h * 0.008, y + h * 0.012);
    cairo_set_source_rgba(cr.get(), 0.05, 0.05, 0.2, 0.3);
    cairo_show_text(cr.get(), text.c_str());
    // cairo_show_text moved the current point to the end of the text, so it has to be set again.
    cairo_move_to(cr.get(), x, y);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_show_text(cr.get(), text.c_str());
    return ToBitmap(surface.get());
}

// Uses the logo's card as a square, with its glow lower (0.4 instead of 0.3) because the picture
// sits in the middle and no title follows.
std::optional<engine::Bitmap> PictureRenderer::RenderAppIcon(std::string_view svg, const Background& background,
                                                            int size, std::string* error) {
    if (size <= 0) {
        Fail(error, "the icon size must be positive");
        return std::nullopt;
    }
    const Handle handle = OpenSvg(svg, error);
    if (!handle) return std::nullopt;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Fail(error, "no memory for an icon of " + std::to_string(size) + "x" + std::to_string(size));
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()));
    const double s = size;
    // A little margin keeps the card's corners clear of the icon's edge at every size.
    const double inset = std::max(1.0, s * 0.04);
    cairo_translate(cr.get(), inset, inset);
    PaintLogoCard(cr.get(), background, s - 2 * inset, s - 2 * inset, 0.4);
    // Undone so that the picture is centred on the whole icon: at 256 it is 179 wide and starts at
    // 38, well inside the card that starts at 10.
    cairo_translate(cr.get(), -inset, -inset);
    const double side = s * 0.7;
    if (!Draw(cr.get(), handle.get(), (s - side) / 2, (s - side) / 2, side, side, error)) return std::nullopt;
    return ToBitmap(surface.get());
}
