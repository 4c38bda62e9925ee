#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A decoded picture: width x height pixels, four bytes each in R, G, B, A order, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // True when the size is positive and the pixel buffer matches it.
    bool IsValid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

} // namespace engine
