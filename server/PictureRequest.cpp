/*
 * Checks a picture request twice, as it was sent and as decoded, and gives back the part after the
 * prefix or a Refusal. The raw form is needed because decoding hides whether a '/' or '.' came
 * encoded; the walk over the segments then works on the decoded text.
 */
#include "server/PictureRequest.h"

#include <cctype>

namespace {

// %2F, %5C, %2E and %00 in any case.
bool HasEncodedTrick(std::string_view target) {
    for (std::size_t at = target.find('%'); at != std::string_view::npos; at = target.find('%', at + 1)) {
        // An escape needs two characters after the '%': in "a%2" the '%' is at 1 and 1 + 2 reaches
        // the size 3.
        if (at + 2 >= target.size()) return true;  // a cut escape
        const char a = target[at + 1];
        const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(target[at + 2])));
        if ((a == '2' && (b == 'F' || b == 'E')) || (a == '5' && b == 'C') || (a == '0' && b == '0')) return true;
    }
    return false;
}

} // namespace

std::variant<std::string, Refusal> PictureRequest::RelativePath(std::string_view target, std::string_view path) {
    const std::string_view rawPath = target.substr(0, target.find('?'));
    if (rawPath.find('\\') != std::string_view::npos || HasEncodedTrick(rawPath))
        return Refusal{400, "encoded separators, dots and backslashes are refused"};
    if (path.find('\0') != std::string_view::npos) return Refusal{400, "a NUL is refused"};
    if (!path.starts_with(kPrefix)) return Refusal{404, "not found"};
    const std::string_view relative = path.substr(kPrefix.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = relative.find('/', start);
        // With no '/' left, the segment is the rest of the text. For "a/" that rest starts at the
        // very end and is empty, so a trailing '/' is refused like a double one.
        const std::string_view segment = relative.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty() || segment == "." || segment == "..") return Refusal{400, "the path has an empty, . or .. part"};
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::string(relative);
}
