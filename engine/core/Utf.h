#pragma once
#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> UTF-16 at the edges (files, logs, drawing). Invalid input becomes U+FFFD.
std::u16string Utf8To16(std::string_view utf8);
std::string Utf16To8(std::u16string_view utf16);
// False for malformed UTF-8 (stray bytes, overlong forms, encoded surrogates, cut sequences).
bool IsValidUtf8(std::string_view utf8);
// The text with every malformed sequence replaced by U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view utf8);

// ICU's simple, culture-independent per-code-point upper-case mapping.
std::u16string ToUpperSimple(std::u16string_view text);
char16_t ToUpperSimple(char16_t c);
// The same for lower case. Surrogate units stay as they are.
std::u16string ToLowerSimple(std::u16string_view text);

} // namespace engine
