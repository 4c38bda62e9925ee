#include "game/data/GameDataJson.h"

#include "engine/platform/Json.h"
#include "game/data/RecordTraits.h"
#include "game/data/SavedStateReader.h"

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

#include <algorithm>
#include <charconv>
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

namespace {

using record_traits::CharList;
using record_traits::IsRecordList;
using record_traits::IsSharedRecord;
using record_traits::kAlwaysFalse;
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
    void PutAllUnchecked(const char* bytes, std::size_t count) {
        std::memcpy(_text.data() + _size, bytes, count);
        _size += count;
    }
    // Where the next bytes go, after a Reserve for them; Advance counts them in.
    char* Cursor() { return _text.data() + _size; }
    void Advance(std::size_t count) { _size += count; }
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

// Our texts are UTF-16; RapidJSON transcodes and escapes them straight into the UTF-8 output.
using Utf16Writer = rapidjson::Writer<TextOut, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>>;

// Only the string writing of RapidJSON's writer: the structure of a save is known field by field, so the
// writer's general bookkeeping (a stack of levels, a check before every value) is left out.
class StringWriter : public Utf16Writer {
public:
    explicit StringWriter(TextOut& out) : Utf16Writer(out) {}
    using Utf16Writer::WriteString;
};

// Most of a save is keys and small numbers: keys are copied as the compile-time names they are and numbers
// go through std::to_chars, floats through RapidJSON's own shortest form so the text stays the same.
class JsonOut {
public:
    explicit JsonOut(TextOut& out) : _out(out), _strings(out) {}

    bool ok() const { return _ok; }

    // Texts to put in place of writing the categories, or the levels of the one category written (SaveText's
    // cache), one per record.
    void UseCategoryTexts(const std::vector<const std::string*>* texts) { _categoryTexts = texts; }
    void UseLevelTexts(const std::vector<const std::string*>* texts) { _levelTexts = texts; }

    template <std::size_t N, class T>
    void operator()(const char (&name)[N], const T& value) {
        static_assert(N <= kMaxKeyLength, "field names are short ASCII");
        _out.Reserve(N + 3);
        if (!_first) _out.PutUnchecked(',');
        _first = false;
        _out.PutUnchecked('"');
        _out.PutAllUnchecked(name, N - 1);
        _out.PutUnchecked('"');
        _out.PutUnchecked(':');
        Value(value);
    }

    template <class R>
    void Record(const R& record) {
        _out.Put('{');
        _first = true;
        R::Fields(*this, record);
        _first = false;
        _out.Put('}');
    }

private:
    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (value) _out.PutAll("true", 4);
            else _out.PutAll("false", 5);
        } else if constexpr (std::is_same_v<T, char16_t>) {
            Number(static_cast<unsigned>(value));
        } else if constexpr (std::is_same_v<T, int>) {
            Number(value);
        } else if constexpr (std::is_same_v<T, float>) {
            Float(value);
        } else if constexpr (std::is_enum_v<T>) {
            Number(static_cast<int>(value));
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            Text(value);
        } else if constexpr (std::is_same_v<T, CharList>) {
            _out.Put('[');
            if (value) {
                bool first = true;
                for (const char16_t c : *value) {
                    if (!first) _out.Put(',');
                    first = false;
                    Number(static_cast<unsigned>(c));
                }
            }
            _out.Put(']');
        } else if constexpr (IsRecordList<T>::value) {
            if constexpr (std::is_same_v<typename IsRecordList<T>::Record, Category>) {
                if (_categoryTexts) {
                    Cached(*_categoryTexts);
                    return;
                }
            }
            if constexpr (std::is_same_v<typename IsRecordList<T>::Record, Level>) {
                if (_levelTexts) {
                    Cached(*_levelTexts);
                    return;
                }
            }
            _out.Put('[');
            bool first = true;
            for (const auto& element : value) {
                if (!first) _out.Put(',');
                first = false;
                Shared(element);
            }
            _out.Put(']');
        } else if constexpr (IsSharedRecord<T>::value) {
            Shared(value);
        } else {
            static_assert(kAlwaysFalse<T>, "no saved form for this field type");
        }
    }

    template <class N>
    void Number(N n) {
        constexpr std::size_t kDigits = 12;
        _out.Reserve(kDigits);
        char* at = _out.Cursor();
        _out.Advance(static_cast<std::size_t>(std::to_chars(at, at + kDigits, n).ptr - at));
    }

    void Float(float value) {
        if (!std::isfinite(value)) {
            _out.PutAll("null", 4);
            return;
        }
        // What RapidJSON's Writer::Double writes, at its default of 324 decimal places.
        char buffer[32];
        const char* end = rapidjson::internal::dtoa(static_cast<double>(value), buffer, 324);
        _out.PutAll(buffer, static_cast<std::size_t>(end - buffer));
    }

    void Cached(const std::vector<const std::string*>& texts) {
        _out.Put('[');
        bool first = true;
        for (const std::string* text : texts) {
            if (!first) _out.Put(',');
            first = false;
            _out.PutAll(text->data(), text->size());
        }
        _out.Put(']');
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
        // Plain ASCII needs neither escaping nor transcoding: most keys of our texts and many words are.
        if (IsPlainAscii(text)) {
            _out.Reserve(text.size() + 2);
            _out.PutUnchecked('"');
            for (const char16_t c : text) _out.PutUnchecked(static_cast<char>(c));
            _out.PutUnchecked('"');
            return;
        }
        if (!HasLoneSurrogate(text)) {
            Check(_strings.WriteString(text.data(), static_cast<rapidjson::SizeType>(text.size())));
            return;
        }
        const std::u16string clean = engine::SanitizeUtf16(text);
        Check(_strings.WriteString(clean.data(), static_cast<rapidjson::SizeType>(clean.size())));
    }

    static bool IsPlainAscii(const std::u16string& text) {
        for (const char16_t c : text)
            if (c < 0x20 || c >= 0x7F || c == u'"' || c == u'\\') return false;
        return true;
    }

    void Check(bool written) { _ok = _ok && written; }

    TextOut& _out;
    StringWriter _strings;
    const std::vector<const std::string*>* _categoryTexts = nullptr;
    const std::vector<const std::string*>* _levelTexts = nullptr;
    bool _first = true;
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

    // Keys are short: a loop beats a call to memcmp.
    static bool Matches(const rapidjson::Value& key, std::string_view name) {
        if (key.GetStringLength() != name.size()) return false;
        const char* text = key.GetString();
        for (std::size_t i = 0; i < name.size(); ++i)
            if (text[i] != name[i]) return false;
        return true;
    }

    static bool IsAscii(std::string_view text) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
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
            const std::string_view utf8(value.GetString(), value.GetStringLength());
            // ASCII widens unit for unit; anything else goes through ICU.
            if (IsAscii(utf8)) field.assign(utf8.begin(), utf8.end());
            else field = engine::Utf8To16(utf8);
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

template <class R>
bool SameContent(const FrozenList<R>& a, const FrozenList<R>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!a[k] || !b[k]) {
            if (a[k] || b[k]) return false;
            continue;
        }
        if (!record_traits::SameFieldValues(*a[k], *b[k])) return false;
    }
    return true;
}

template <class R>
void KeepList(const FrozenList<R>& before, FrozenList<R>& after) {
    if (before.Identity() != after.Identity() && SameContent(before, after)) after = before;
}

// A level or category read back with the words or names it already had keeps their list: they never change
// in place, so the list can be shared, and a save that knows the list by its identity need not look further.
void KeepWordLists(const GameData& live, GameData& staged) {
    const std::size_t categories = std::min(live.AllCategories.size(), staged.AllCategories.size());
    for (std::size_t i = 0; i < categories; ++i) {
        const Category* was = live.AllCategories[i].get();
        Category* now = staged.AllCategories[i].get();
        if (!was || !now || was == now) continue;
        KeepList(was->TranslatableFields, now->TranslatableFields);
        const std::size_t levels = std::min(was->Levels.size(), now->Levels.size());
        for (std::size_t j = 0; j < levels; ++j) {
            const Level* before = was->Levels[j].get();
            Level* after = now->Levels[j].get();
            if (!before || !after || before == after) continue;
            KeepList(before->TranslatableFields, after->TranslatableFields);
        }
    }
}

// Saves grow and shrink little from one to the next; starting at the last size spares the re-allocations.
thread_local std::size_t tLastSaveSize = 64 * 1024;

} // namespace

namespace {

template <class R>
std::string Write(const R& record, std::size_t capacity, const std::vector<const std::string*>* categoryTexts,
                  const std::vector<const std::string*>* levelTexts = nullptr) {
    try {
        TextOut text(capacity);
        JsonOut out(text);
        out.UseCategoryTexts(categoryTexts);
        out.UseLevelTexts(levelTexts);
        out.Record(record);
        if (!out.ok()) {
            engine::Log::Error("GameData: the state could not be written as JSON");
            return {};
        }
        return text.Take();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameData: writing the state failed: ") + e.what());
    }
    return {};
}

bool AllWritten(const std::vector<const std::string*>& texts) {
    for (const std::string* text : texts)
        if (!text || text->empty()) return false;
    return true;
}

} // namespace

std::string GameDataJson::ToJson(const GameData& data) {
    std::string text = Write(data, tLastSaveSize + tLastSaveSize / 8, nullptr);
    if (!text.empty()) tLastSaveSize = text.size();
    return text;
}

std::string GameDataJson::LevelToJson(const Level* level) {
    return level ? Write(*level, 1024, nullptr) : Write(Level{}, 256, nullptr);
}

std::string GameDataJson::CategoryToJson(const Category* category, const std::vector<const std::string*>* levelTexts) {
    constexpr std::size_t kTypicalCategoryBytes = 48 * 1024;
    if (!category) return Write(Category{}, 1024, nullptr);
    if (levelTexts && (levelTexts->size() != category->Levels.size() || !AllWritten(*levelTexts))) levelTexts = nullptr;
    return Write(*category, kTypicalCategoryBytes, nullptr, levelTexts);
}

std::string GameDataJson::ToJsonWithCategories(const GameData& data, const std::vector<const std::string*>& categoryTexts) {
    if (categoryTexts.size() != data.AllCategories.size() || !AllWritten(categoryTexts)) return ToJson(data);
    std::string text = Write(data, tLastSaveSize + tLastSaveSize / 8, &categoryTexts);
    if (!text.empty()) tLastSaveSize = text.size();
    return text;
}

std::string GameDataJson::HeadToJson(const GameData& data) {
    const std::vector<const std::string*> none;
    std::string text = Write(data, 4096, &none);
    // The state ends with its list of categories, written empty here: "[]}".
    if (text.size() < 3) return {};
    text.resize(text.size() - 2);
    return text;
}

bool GameDataJson::FromJson(std::string_view text, GameData& data, std::string* error) {
    return Read(text, data, error, true);
}

bool GameDataJson::FromJsonGeneral(std::string_view text, GameData& data, std::string* error) {
    return Read(text, data, error, false);
}

bool GameDataJson::Read(std::string_view text, GameData& data, std::string* error, bool plainFirst) {
    const auto refuse = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        else
            engine::Log::Error("GameData: " + reason);
        return false;
    };
    try {
        if (text.size() > kMaxTextBytes)
            return refuse("the saved text is " + std::to_string(text.size()) + " bytes long, over the bound of " +
                          std::to_string(kMaxTextBytes));
        // A text as the game writes it is read straight into the records; anything else, malformed text
        // included, goes through the general reader, which also gives the reason for a refusal.
        if (plainFirst) {
            GameData staged = data;
            // This reader keeps unchanged words and names itself, without building them first.
            if (SavedStateReader::Read(text, staged)) {
                Commit commit;
                GameData::Fields(commit, data, staged);
                if (error) error->clear();
                return true;
            }
        }
        std::string parsed(text);
        // A saved state makes a document of a few megabytes: large chunks spare most of its allocations.
        constexpr std::size_t kChunkBytes = 1024 * 1024;
        rapidjson::Document doc(nullptr, kChunkBytes);
        if (!engine::ParseJsonInSitu(parsed, doc))
            return refuse("the saved text is not readable JSON: " + engine::LastJsonError());
        if (!doc.IsObject()) return refuse("the saved text is not a JSON object");
        GameData staged = data;
        ReadFailure failure;
        if (!JsonIn::ReadRecord(doc, staged, failure))
            return refuse("the saved text holds " + (failure.bound.empty() ? std::string("a value of the wrong type or range") : failure.bound) +
                          " at \"" + failure.field + "\"");
        KeepWordLists(data, staged);
        Commit commit;
        GameData::Fields(commit, data, staged);
        if (error) error->clear();
        return true;
    } catch (const std::exception& e) {
        return refuse(std::string("reading the saved text failed: ") + e.what());
    }
}
