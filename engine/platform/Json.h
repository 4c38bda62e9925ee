#pragma once
#include "engine/platform/RapidJson.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Deeper texts are refused, so that code walking a parsed document recursively stays within its stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Parse a UTF-8 JSON text into doc. Returns false on any failure (malformed text, invalid UTF-8, an escaped
// lone surrogate, nesting deeper than kMaxJsonDepth, anything after the root value, a RapidJSON assertion);
// doc is then null. Never aborts and never throws.
bool ParseJson(std::string_view text, rapidjson::Document& doc);

// The same for a text that may be taken apart: strings are decoded in place, so doc points into text, which
// must outlive it and is changed. Encoding is checked for the whole text at once. Much faster for large texts.
bool ParseJsonInSitu(std::string& text, rapidjson::Document& doc);

// The reason for the last ParseJson failure on this thread ("" after a success), for log lines.
const std::string& LastJsonError();

// Run write against a fresh writer and return the text, or nullopt when write returns false, leaves the
// root unfinished or trips a RapidJSON assertion (one error line is logged). Never throws.
std::optional<std::string> WriteJson(const std::function<bool(JsonWriter&)>& write);
std::optional<std::string> WriteJson(const rapidjson::Value& value);

// RapidJSON 1.1 can neither write nor read a lone surrogate, so every text of ours goes out with lone
// surrogates replaced by U+FFFD. WriteJsonString does that on the way (through UTF-8 with substitution),
// and replaces malformed UTF-8 the same way, so what it writes is always valid UTF-8; SanitizeUtf16 is
// there for callers that write UTF-16 texts some other way.
std::u16string SanitizeUtf16(std::u16string_view text);
bool WriteJsonString(JsonWriter& writer, std::u16string_view text);
bool WriteJsonString(JsonWriter& writer, std::string_view utf8);

// A JSON string value as UTF-16; nullopt when the value is not a string.
std::optional<std::u16string> JsonToU16(const rapidjson::Value& value);

} // namespace engine
