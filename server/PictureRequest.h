#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "server/Refusal.h"

// Reads the path of a picture request (/lumivex/pack/images/<path in the pack folder>). Path tricks are
// refused before any lookup: a backslash, an encoded '/', '\', '.' or NUL, a NUL, and empty, "." or ".."
// segments. What is left is only a name to look up among the catalog's pictures, never a path that is
// opened as it is.
class PictureRequest {
public:
    static constexpr std::string_view kPrefix = "/lumivex/pack/images/";

    // target: the request line's target as it came; path: its decoded path.
    static std::variant<std::string, Refusal> RelativePath(std::string_view target, std::string_view path);
};
