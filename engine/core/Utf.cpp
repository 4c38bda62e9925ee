/*
 * Converts between UTF-8 and UTF-16 through ICU, checks UTF-8 and maps letter case. Both
 * converters reserve room for the longest possible result, let ICU fill it and trim to the
 * reported length; an ICU failure gives an empty string. SanitizeUtf8 sends malformed text through
 * both, so the substitutes put in on the way out survive the way back.
 */
#include "engine/core/Utf.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstring>
#include <limits>

namespace engine {

std::u16string Utf8To16(std::string_view utf8) {
    if (utf8.empty()) return {};
    // One unit per byte is enough: sequences of up to three bytes give one unit, and four bytes
    // give a surrogate pair.
    std::u16string out(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Utf16To8(std::u16string_view utf16) {
    if (utf16.empty()) return {};
    // A single unit needs at most three bytes, and a surrogate pair takes four where six are
    // reserved.
    std::string out(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

bool IsValidUtf8(std::string_view utf8) {
    // ICU's offsets are 32-bit; nothing of ours comes near that size.
    if (utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        // Runs of ASCII, most of a saved state, are passed eight bytes at a time.
        while (i + 8 <= length) {
            uint64_t word = 0;
            // The copy allows a read at any alignment. Non-ASCII bytes have their top bit set,
            // which the mask finds in any byte order.
            std::memcpy(&word, bytes + i, sizeof word);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        // Steps over ASCII bytes ahead of a non-ASCII one in the same word, and over a tail
        // shorter than eight.
        if (i < length && bytes[i] < 0x80) {
            ++i;
            continue;
        }
        if (i >= length) break;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view utf8) {
    if (IsValidUtf8(utf8)) return std::string(utf8);
    return Utf16To8(Utf8To16(utf8));
}

std::u16string ToUpperSimple(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        UChar32 upper = u_toupper(c);
        if (U_IS_BMP(upper)) {
            out.push_back(static_cast<char16_t>(upper));
        } else {
            out.push_back(U16_LEAD(upper));
            out.push_back(U16_TRAIL(upper));
        }
    }
    return out;
}

char16_t ToUpperSimple(char16_t c) {
    if (U16_IS_SURROGATE(c)) return c;
    UChar32 upper = u_toupper(c);
    return U_IS_BMP(upper) ? static_cast<char16_t>(upper) : c;
}

// Works unit by unit, so the length never changes and letters stored as surrogate pairs keep their
// case, while the string form of ToUpperSimple maps them.
std::u16string ToLowerSimple(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& unit : lower) {
        if (U16_IS_SURROGATE(unit)) continue;
        const UChar32 mapped = u_tolower(unit);
        if (U_IS_BMP(mapped)) unit = static_cast<char16_t>(mapped);
    }
    return lower;
}

} // namespace engine
