#include "engine/platform/Json.h"

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <new>
#include <unicode/utf16.h>

namespace engine {
namespace {

// Thrown by a failed RapidJSON assertion inside ParseJson or WriteJson; never leaves this file.
struct JsonAssertion {
    const char* expression = "";
};

thread_local int tCatchDepth = 0;
thread_local std::string tLastError;

class CatchScope {
public:
    CatchScope() { ++tCatchDepth; }
    ~CatchScope() { --tCatchDepth; }
    CatchScope(const CatchScope&) = delete;
    CatchScope& operator=(const CatchScope&) = delete;
};

// With encoding validation the raw text is valid UTF-8, so the only ill-formed bytes a parsed string can
// hold come from an escaped lone low surrogate, which RapidJSON encodes as ED B0..BF xx.
bool HoldsEncodedSurrogate(const char* text, rapidjson::SizeType length) {
    for (rapidjson::SizeType i = 0; i + 1 < length; ++i)
        if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0)
            return true;
    return false;
}

// Forwards the reader's events to the document, refusing what RapidJSON would accept but we must not.
class CheckedHandler {
public:
    explicit CheckedHandler(rapidjson::Document& doc) : _doc(doc) {}

    bool Null() { return _doc.Null(); }
    bool Bool(bool b) { return _doc.Bool(b); }
    bool Int(int i) { return _doc.Int(i); }
    bool Uint(unsigned u) { return _doc.Uint(u); }
    bool Int64(int64_t i) { return _doc.Int64(i); }
    bool Uint64(uint64_t u) { return _doc.Uint64(u); }
    bool Double(double d) { return _doc.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) { return _doc.RawNumber(str, length, copy); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        if (HoldsEncodedSurrogate(str, length)) return Refuse("lone surrogate escape in a string");
        return _doc.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        if (HoldsEncodedSurrogate(str, length)) return Refuse("lone surrogate escape in a key");
        return _doc.Key(str, length, copy);
    }
    bool StartObject() { return Enter() && _doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --_depth;
        return _doc.EndObject(members);
    }
    bool StartArray() { return Enter() && _doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _doc.EndArray(elements);
    }

    const char* refusal() const { return _refusal; }

private:
    bool Enter() {
        if (++_depth > kMaxJsonDepth) return Refuse("nesting too deep");
        return true;
    }
    bool Refuse(const char* why) {
        _refusal = why;
        return false;
    }

    rapidjson::Document& _doc;
    std::size_t _depth = 0;
    const char* _refusal = nullptr;
};

constexpr unsigned kParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;

// Strings are decoded where they stand, so the document points into the text it was parsed from. The
// recursive parser is safe here: the handler refuses nesting past kMaxJsonDepth before it goes deeper.
constexpr unsigned kInSituFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag;

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

namespace detail {
void RapidJsonAssertFailed(const char* expression, const char* file, int line) {
    if (tCatchDepth > 0) throw JsonAssertion{expression};
    // Outside our wrappers there is nobody to unwind to: note it and let RapidJSON carry on.
    static std::atomic<int> logged{0};
    if (logged.fetch_add(1) < 20)
        Log::Error(std::string("JSON: RapidJSON assertion failed: ") + expression + " (" + file + ":" +
                   std::to_string(line) + ")");
}
} // namespace detail

bool ParseJson(std::string_view text, rapidjson::Document& doc) {
    tLastError.clear();
    doc.SetNull();
    if (text.size() > std::numeric_limits<rapidjson::SizeType>::max()) {
        tLastError = "text too long";
        return false;
    }
    bool ok = false;
    try {
        CatchScope scope;
        auto generate = [&](rapidjson::Document& target) {
            rapidjson::MemoryStream stream(text.data(), text.size());
            CheckedHandler handler(target);
            rapidjson::Reader reader;
            const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
            if (result.IsError()) {
                tLastError = handler.refusal() ? handler.refusal() : rapidjson::GetParseError_En(result.Code());
                tLastError += " at offset " + std::to_string(result.Offset());
                return false;
            }
            // The reader stops at a NUL as if the text ended there; the whole text has to be one value.
            while (stream.Tell() < text.size()) {
                if (!IsJsonSpace(stream.Take())) {
                    tLastError = "text after the root value at offset " + std::to_string(stream.Tell() - 1);
                    return false;
                }
            }
            return true;
        };
        doc.Populate(generate);
        ok = tLastError.empty();
    } catch (const JsonAssertion& assertion) {
        tLastError = std::string("RapidJSON assertion failed: ") + assertion.expression;
    } catch (const std::bad_alloc&) {
        tLastError = "out of memory";
    }
    if (!ok) doc.SetNull();
    return ok;
}

bool ParseJsonInSitu(std::string& text, rapidjson::Document& doc) {
    tLastError.clear();
    doc.SetNull();
    if (text.size() > std::numeric_limits<rapidjson::SizeType>::max()) {
        tLastError = "text too long";
        return false;
    }
    // One pass over the whole text is much faster than RapidJSON checking each string byte by byte, and
    // refuses the same texts: outside strings a byte that is not ASCII is a syntax error anyway.
    if (!IsValidUtf8(text)) {
        tLastError = "invalid UTF-8";
        return false;
    }
    bool ok = false;
    try {
        CatchScope scope;
        auto generate = [&](rapidjson::Document& target) {
            rapidjson::InsituStringStream stream(text.data());
            CheckedHandler handler(target);
            rapidjson::Reader reader;
            const rapidjson::ParseResult result = reader.Parse<kInSituFlags>(stream, handler);
            if (result.IsError()) {
                tLastError = handler.refusal() ? handler.refusal() : rapidjson::GetParseError_En(result.Code());
                tLastError += " at offset " + std::to_string(result.Offset());
                return false;
            }
            // The reader stops at a NUL as if the text ended there; the whole text has to be one value.
            for (std::size_t at = stream.Tell(); at < text.size(); ++at) {
                if (!IsJsonSpace(text[at])) {
                    tLastError = "text after the root value at offset " + std::to_string(at);
                    return false;
                }
            }
            return true;
        };
        doc.Populate(generate);
        ok = tLastError.empty();
    } catch (const JsonAssertion& assertion) {
        tLastError = std::string("RapidJSON assertion failed: ") + assertion.expression;
    } catch (const std::bad_alloc&) {
        tLastError = "out of memory";
    }
    if (!ok) doc.SetNull();
    return ok;
}

const std::string& LastJsonError() { return tLastError; }

std::optional<std::string> WriteJson(const std::function<bool(JsonWriter&)>& write) {
    try {
        CatchScope scope;
        rapidjson::StringBuffer buffer;
        JsonWriter writer(buffer);
        if (!write(writer) || !writer.IsComplete()) {
            Log::Error("JSON: writing failed or left the text unfinished");
            return std::nullopt;
        }
        return std::string(buffer.GetString(), buffer.GetSize());
    } catch (const JsonAssertion& assertion) {
        Log::Error(std::string("JSON: writer misuse: ") + assertion.expression);
    } catch (const std::bad_alloc&) {
        Log::Error("JSON: out of memory while writing");
    }
    return std::nullopt;
}

std::optional<std::string> WriteJson(const rapidjson::Value& value) {
    return WriteJson([&value](JsonWriter& writer) { return value.Accept(writer); });
}

std::u16string SanitizeUtf16(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (U16_IS_LEAD(c) && i + 1 < out.size() && U16_IS_TRAIL(out[i + 1])) {
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            out[i] = u'\uFFFD';
        }
    }
    return out;
}

bool WriteJsonString(JsonWriter& writer, std::u16string_view text) {
    // Utf16To8 substitutes U+FFFD for lone surrogates, which is exactly the sanitising we need.
    return WriteJsonString(writer, std::string_view(Utf16To8(text)));
}

bool WriteJsonString(JsonWriter& writer, std::string_view utf8) {
    if (utf8.size() > std::numeric_limits<rapidjson::SizeType>::max()) return false;
    if (!IsValidUtf8(utf8)) {
        const std::string clean = SanitizeUtf8(utf8);
        return writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()), true);
    }
    return writer.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()), true);
}

std::optional<std::u16string> JsonToU16(const rapidjson::Value& value) {
    if (!value.IsString()) return std::nullopt;
    return Utf8To16(std::string_view(value.GetString(), value.GetStringLength()));
}

} // namespace engine
