#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Bitmap.h"
#include "tools/content/Background.h"

// How a picture sits on its background: an emoji stands free with a soft shadow; a flag is a rounded
// card with a thin edge, so white flags stay visible on light backgrounds.
enum class PictureStyle { Emoji, Flag };

// SVG to pixels through librsvg and cairo. Every call makes its own surfaces, so calls on different
// threads do not meet. Failures give nullopt and a reason in *error.
class PictureRenderer {
public:
    // A square picture of side `size`: the background, then the SVG fitted into its middle.
    static std::optional<engine::Bitmap> RenderPicture(std::string_view svg, const Background& background, int size,
                                                       PictureStyle style, std::string* error = nullptr);
    // The SVG alone on a transparent width x height surface, as a rounded card when cornerShare > 0
    // (the share of the shorter side used as corner radius); for icons.
    static std::optional<engine::Bitmap> RenderIcon(std::string_view svg, int width, int height, double cornerShare,
                                                    std::string* error = nullptr);
    // A logo: a rounded card with the background, the SVG in its upper part and `title` (UTF-8) in bold
    // below it, shrunk to fit the card's width.
    static std::optional<engine::Bitmap> RenderLogo(std::string_view svg, const Background& background,
                                                    std::string_view title, int width, int height,
                                                    std::string* error = nullptr);
    // The application's icon: a square rounded card with the logo's background and the SVG in its middle.
    static std::optional<engine::Bitmap> RenderAppIcon(std::string_view svg, const Background& background, int size,
                                                       std::string* error = nullptr);
};
