/*
 * Turns "#rrggbb" text into three fractions from 0 to 1, or nullopt when the length, the "#" or a
 * digit is wrong.
 */
#include "tools/content/Rgb.h"

std::optional<Rgb> Rgb::Parse(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[1 + static_cast<size_t>(i) * 2 + static_cast<size_t>(k)];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return std::nullopt;
            // For "80" v goes 0, 8, then 8 * 16 + 0 = 128.
            v = v * 16 + d;
        }
        values[i] = v;
    }
    return Rgb{values[0] / 255.0, values[1] / 255.0, values[2] / 255.0};
}
