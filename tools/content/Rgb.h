#pragma once
#include <optional>
#include <string_view>

// A colour of the content: "#rrggbb".
struct Rgb {
    double r = 1;
    double g = 1;
    double b = 1;

    static std::optional<Rgb> Parse(std::string_view hex);
};
