#pragma once
// The saved form's writer and reader as they were before saves were made incremental and loads in place:
// the baseline the save and load benchmarks measure against, kept here unchanged.
#include "game/data/GameDataJson.h"
#include "engine/platform/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace before {
namespace detail {

template <class T> struct IsSharedRecord : std::false_type {};
template <class R> struct IsSharedRecord<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};
template <class T> struct IsRecordList : std::false_type {};
template <class R> struct IsRecordList<std::vector<std::shared_ptr<R>>> : std::true_type {
    using Record = R;
    using Items = std::vector<std::shared_ptr<R>>;
};
template <class R> struct IsRecordList<FrozenList<R>> : std::true_type {
    using Record = R;
    using Items = typename FrozenList<R>::Items;
};
template <class T> inline constexpr bool kAlwaysFalse = false;

using CharList = std::optional<std::vector<char16_t>>;
constexpr std::size_t kMaxKeyLength = 64;

// The midpoint between FLT_MAX and 2^128 (2^128 - 2^103): anything below it rounds to FLT_MAX rather than
// overflowing.
constexpr double kFloatRoundingLimit = 0x1.ffffffp+127;

bool IsSurrogate(char16_t c) { return (c & 0xF800u) == 0xD800u; }
bool IsLead(char16_t c) { return (c & 0xFC00u) == 0xD800u; }
bool IsTrail(char16_t c) { return (c & 0xFC00u) == 0xDC00u; }

bool HasLoneSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsSurrogate(text[i])) continue;
        if (IsLead(text[i]) && i + 1 < text.size() && IsTrail(text[i + 1])) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// ---- Writing --------------------------------------------------------------------------------------------

// The writer's output: UTF-8 straight into the resulting string. RapidJSON reserves room before each run of
// unchecked puts (PutReserve, PutUnsafe below, found by argument-dependent lookup), and a put that does not
// need to check capacity stays a single store: most of a save is such puts.
class TextOut {
public:
    using Ch = char;

    explicit TextOut(std::size_t capacity) : _text(capacity, '\0') {}

    void Put(char c) {
        if (_size == _text.size()) Grow(1);
        _text[_size++] = c;
    }
    void Reserve(std::size_t count) {
        if (_text.size() - _size < count) Grow(count);
    }
    void PutUnchecked(char c) { _text[_size++] = c; }
    void PutAll(const char* bytes, std::size_t count) {
        Reserve(count);
        std::memcpy(_text.data() + _size, bytes, count);
        _size += count;
    }
    void Flush() {}

    std::size_t Size() const { return _size; }
    std::string Take() {
        _text.resize(_size);
        return std::move(_text);
    }

private:
    void Grow(std::size_t count) { _text.resize(std::max(_text.size() * 2, _size + count)); }

    std::string _text;
    std::size_t _size = 0;
};

inline void PutReserve(TextOut& out, std::size_t count) { out.Reserve(count); }
inline void PutUnsafe(TextOut& out, char c) { out.PutUnchecked(c); }

// Our texts are UTF-16; RapidJSON transcodes them straight into the UTF-8 output.
using Utf16Writer = rapidjson::Writer<TextOut, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>>;

// Keys are most of a save's characters, and ours are plain ASCII names that need no escaping or
// transcoding: this writer copies them as they are, keeping the writer's own bookkeeping (as RapidJSON's
// PrettyWriter does).
class SaveWriter : public Utf16Writer {
public:
    explicit SaveWriter(TextOut& out) : Utf16Writer(out), _out(out) {}

    bool AsciiKey(const char* name, std::size_t length) {
        Prefix(rapidjson::kStringType);
        _out.Put('"');
        _out.PutAll(name, length);
        _out.Put('"');
        return EndValue(true);
    }

private:
    TextOut& _out;
};

class JsonOut {
public:
    explicit JsonOut(SaveWriter& writer) : _writer(writer) {}

    bool ok() const { return _ok; }

    template <std::size_t N, class T>
    void operator()(const char (&name)[N], const T& value) {
        static_assert(N <= kMaxKeyLength, "field names are short ASCII");
        Check(_writer.AsciiKey(name, N - 1));
        Value(value);
    }

    template <class R>
    void Record(const R& record) {
        Check(_writer.StartObject());
        R::Fields(*this, record);
        Check(_writer.EndObject());
    }

private:
    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            Check(_writer.Bool(value));
        } else if constexpr (std::is_same_v<T, char16_t>) {
            Check(_writer.Uint(value));
        } else if constexpr (std::is_same_v<T, int>) {
            Check(_writer.Int(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Check(std::isfinite(value) ? _writer.Double(static_cast<double>(value)) : _writer.Null());
        } else if constexpr (std::is_enum_v<T>) {
            Check(_writer.Int(static_cast<int>(value)));
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            Text(value);
        } else if constexpr (std::is_same_v<T, CharList>) {
            Check(_writer.StartArray());
            if (value)
                for (const char16_t c : *value) Check(_writer.Uint(c));
            Check(_writer.EndArray());
        } else if constexpr (IsRecordList<T>::value) {
            Check(_writer.StartArray());
            for (const auto& element : value) Shared(element);
            Check(_writer.EndArray());
        } else if constexpr (IsSharedRecord<T>::value) {
            Shared(value);
        } else {
            static_assert(kAlwaysFalse<T>, "no saved form for this field type");
        }
    }

    // A missing record is written as a fresh one, so the text always reads back.
    template <class R>
    void Shared(const std::shared_ptr<R>& record) {
        if (record)
            Record(*record);
        else
            Record(R{});
    }

    void Text(const std::u16string& text) {
        // RapidJSON reserves 6 bytes a unit in 32-bit arithmetic; keep that from wrapping.
        if (text.size() > (std::numeric_limits<rapidjson::SizeType>::max() - 2) / 12) {
            _ok = false;
            return;
        }
        if (!HasLoneSurrogate(text)) {
            Check(_writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size())));
            return;
        }
        const std::u16string clean = engine::SanitizeUtf16(text);
        Check(_writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size())));
    }

    void Check(bool written) { _ok = _ok && written; }

    SaveWriter& _writer;
    bool _ok = true;
};

// ---- Reading --------------------------------------------------------------------------------------------

struct ReadFailure {
    bool failed = false;
    std::string field;
    // What is wrong there, when it is not a value of the wrong type or range.
    std::string bound;
    std::size_t records = 0;
};

// Reads one JSON object into a record through the record's field list. Only staged records are written to.
class JsonIn {
public:
    JsonIn(const rapidjson::Value& object, ReadFailure& failure) : _object(object), _failure(failure) {}

    template <std::size_t N, class T>
    void operator()(const char (&name)[N], T& field) {
        if (_failure.failed) return;
        const rapidjson::Value* value = Find(std::string_view(name, N - 1));
        if (!value || value->IsNull()) return;
        if (!Read(*value, field)) {
            // The innermost failure names itself first; each level on the way out adds its own name.
            std::string path(name, N - 1);
            if (_failure.failed && !_failure.field.empty())
                path += (_failure.field.front() == '[' ? "" : ".") + _failure.field;
            _failure.failed = true;
            _failure.field = std::move(path);
        }
    }

    template <class R>
    static bool ReadRecord(const rapidjson::Value& object, R& record, ReadFailure& failure) {
        JsonIn in(object, failure);
        R::Fields(in, record);
        return !failure.failed;
    }

private:
    // Saved texts list the fields in order, so the next member is tried before a search.
    const rapidjson::Value* Find(std::string_view name) {
        const auto begin = _object.MemberBegin();
        const rapidjson::SizeType count = _object.MemberCount();
        if (_cursor < count && Matches(begin[_cursor].name, name)) return &begin[_cursor++].value;
        for (rapidjson::SizeType i = 0; i < count; ++i) {
            if (Matches(begin[i].name, name)) {
                _cursor = i + 1;
                return &begin[i].value;
            }
        }
        return nullptr;
    }

    static bool Matches(const rapidjson::Value& key, std::string_view name) {
        return key.GetStringLength() == name.size() && std::memcmp(key.GetString(), name.data(), name.size()) == 0;
    }

    static bool ReadChar(const rapidjson::Value& value, char16_t& c) {
        if (!value.IsUint() || value.GetUint() > 0xFFFFu) return false;
        c = static_cast<char16_t>(value.GetUint());
        return true;
    }

    static bool ReadFloat(const rapidjson::Value& value, float& f) {
        if (!value.IsNumber()) return false;
        const double d = value.GetDouble();
        const double magnitude = std::fabs(d);
        if (!(magnitude < kFloatRoundingLimit)) return false;
        constexpr double kMax = std::numeric_limits<float>::max();
        f = magnitude > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
        return true;
    }

    bool Bound(const char* what, std::size_t limit) {
        _failure.bound = std::string(what) + " " + std::to_string(limit);
        return false;
    }

    // Notes the list index of a failing element in the failure's path.
    bool Fail(rapidjson::SizeType index) {
        const std::string at = "[" + std::to_string(index) + "]";
        if (_failure.failed && !_failure.field.empty())
            _failure.field = at + (_failure.field.front() == '[' ? "" : ".") + _failure.field;
        else
            _failure.field = at;
        _failure.failed = true;
        return false;
    }

    template <class T>
    bool Read(const rapidjson::Value& value, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.IsBool()) return false;
            field = value.GetBool();
        } else if constexpr (std::is_same_v<T, char16_t>) {
            return ReadChar(value, field);
        } else if constexpr (std::is_same_v<T, int>) {
            if (!value.IsInt()) return false;
            field = value.GetInt();
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadFloat(value, field);
        } else if constexpr (std::is_enum_v<T>) {
            if (!value.IsInt()) return false;
            field = static_cast<T>(value.GetInt());
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            if (!value.IsString()) return false;
            if (value.GetStringLength() > GameDataJson::kMaxFieldBytes) return Bound("a text of more bytes than", GameDataJson::kMaxFieldBytes);
            field = engine::Utf8To16(std::string_view(value.GetString(), value.GetStringLength()));
        } else if constexpr (std::is_same_v<T, CharList>) {
            if (!value.IsArray()) return false;
            if (value.Size() > GameDataJson::kMaxListCount) return Bound("a list of more entries than", GameDataJson::kMaxListCount);
            std::vector<char16_t> letters(value.Size());
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
                if (!ReadChar(value[i], letters[i])) return Fail(i);
            field = std::move(letters);
        } else if constexpr (IsRecordList<T>::value) {
            using R = typename IsRecordList<T>::Record;
            if (!value.IsArray()) return false;
            if (value.Size() > GameDataJson::kMaxListCount) return Bound("a list of more entries than", GameDataJson::kMaxListCount);
            _failure.records += value.Size();
            if (_failure.records > GameDataJson::kMaxRecords) return Bound("more records in all than", GameDataJson::kMaxRecords);
            typename IsRecordList<T>::Items records;
            records.reserve(value.Size());
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
                const rapidjson::Value& element = value[i];
                auto record = std::make_shared<R>();
                if (element.IsObject()) {
                    if (!ReadRecord(element, *record, _failure)) return Fail(i);
                } else if (!element.IsNull()) {
                    return Fail(i);
                }
                records.push_back(std::move(record));
            }
            field = T(std::move(records));
        } else if constexpr (IsSharedRecord<T>::value) {
            using R = typename IsSharedRecord<T>::Record;
            if (!value.IsObject()) return false;
            // A copy, so that the record in memory is untouched until the whole text has been read.
            auto record = field ? std::make_shared<R>(*field) : std::make_shared<R>();
            if (!ReadRecord(value, *record, _failure)) return false;
            field = std::move(record);
        } else {
            static_assert(kAlwaysFalse<T>, "no saved form for this field type");
        }
        return true;
    }

    const rapidjson::Value& _object;
    ReadFailure& _failure;
    rapidjson::SizeType _cursor = 0;
};

// Moves the fields of the staged root into the live one. Records held by a single pointer keep their objects,
// so references handed out to them stay valid.
struct Commit {
    template <std::size_t N, class T>
    void operator()(const char (&)[N], T& live, T& staged) const {
        if constexpr (IsSharedRecord<T>::value) {
            if (live && staged && live != staged)
                *live = std::move(*staged);
            else
                live = std::move(staged);
        } else {
            live = std::move(staged);
        }
    }
};

// Saves grow and shrink little from one to the next; starting at the last size spares the re-allocations.
thread_local std::size_t tLastSaveSize = 64 * 1024;

} // namespace detail
using namespace detail;

inline std::string ToJson(const GameData& data) {
    try {
        TextOut text(tLastSaveSize + tLastSaveSize / 8);
        SaveWriter writer(text);
        JsonOut out(writer);
        out.Record(data);
        if (!out.ok() || !writer.IsComplete()) {
            engine::Log::Error("GameData: the state could not be written as JSON");
            return {};
        }
        tLastSaveSize = text.Size();
        return text.Take();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameData: writing the state failed: ") + e.what());
    }
    return {};
}

inline bool FromJson(std::string_view text, GameData& data, std::string* error = nullptr) {
    const auto refuse = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        else
            engine::Log::Error("GameData: " + reason);
        return false;
    };
    try {
        if (text.size() > GameDataJson::kMaxTextBytes)
            return refuse("the saved text is " + std::to_string(text.size()) + " bytes long, over the bound of " +
                          std::to_string(GameDataJson::kMaxTextBytes));
        rapidjson::Document doc;
        if (!engine::ParseJson(text, doc))
            return refuse("the saved text is not readable JSON: " + engine::LastJsonError());
        if (!doc.IsObject()) return refuse("the saved text is not a JSON object");
        GameData staged = data;
        ReadFailure failure;
        if (!JsonIn::ReadRecord(doc, staged, failure))
            return refuse("the saved text holds " + (failure.bound.empty() ? std::string("a value of the wrong type or range") : failure.bound) +
                          " at \"" + failure.field + "\"");
        Commit commit;
        GameData::Fields(commit, data, staged);
        if (error) error->clear();
        return true;
    } catch (const std::exception& e) {
        return refuse(std::string("reading the saved text failed: ") + e.what());
    }
}

} // namespace before
