#include "game/data/SavedStateReader.h"

#include "engine/platform/RapidJson.h"
#include "game/data/GameDataJson.h"
#include "game/data/RecordTraits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using record_traits::CharList;
using record_traits::IsFrozen;
using record_traits::IsRecordList;
using record_traits::IsSharedRecord;
using record_traits::kAlwaysFalse;

// Thrown when the text leaves the plain form; caught in Read, never further.
struct NotPlain {};

[[noreturn]] void Leave() { throw NotPlain{}; }

// The midpoint between FLT_MAX and 2^128: below it a number rounds to FLT_MAX rather than overflowing.
constexpr double kFloatRoundingLimit = 0x1.ffffffp+127;

// Bytes that stand for themselves inside a string: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
}();

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Takes the one number RapidJSON reads from a token, so a float reads exactly as the general reader has it.
struct NumberHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NumberHandler> {
    double value = 0.0;
    bool Default() { return false; }
    bool Int(int i) { return Take(i); }
    bool Uint(unsigned u) { return Take(u); }
    bool Int64(std::int64_t i) { return Take(static_cast<double>(i)); }
    bool Uint64(std::uint64_t u) { return Take(static_cast<double>(u)); }
    bool Double(double d) { return Take(d); }
    bool Take(double d) {
        value = d;
        return true;
    }
};

constexpr std::size_t kKeptListCapacity = 4096;

// Each record list is gathered here first, so that its vector is allocated once at its final size. A record
// type never holds a list of itself, so one stack per type is never in use twice at once.
template <class R>
std::vector<std::shared_ptr<R>>& GatherStack() {
    thread_local std::vector<std::shared_ptr<R>> stack;
    return stack;
}

// Kept from one read to the next, so that a load allocates nothing for its own work.
struct ScratchSpace {
    std::vector<char16_t> letters;
    // Room for the longest text the field bound lets through, the last character that crosses it, and the
    // eight units a run is copied in.
    std::vector<char16_t> units = std::vector<char16_t>(GameDataJson::kMaxFieldBytes + 32);
};

ScratchSpace& Scratch() {
    thread_local ScratchSpace scratch;
    return scratch;
}

// A frozen list's records are read here first and compared with the list the state already has in that
// place; a null entry is an empty optional. Reused from one list to the next, so an unchanged list costs no
// allocation at all.
template <class R>
std::vector<std::optional<R>>& FrozenScratch() {
    thread_local std::vector<std::optional<R>> records;
    return records;
}

// Sets a record back to a fresh one's values, keeping the room its texts already have.
struct ResetTo {
    template <std::size_t N, class T>
    void operator()(const char (&)[N], T& field, const T& fresh) const {
        if constexpr (std::is_same_v<T, std::u16string>)
            field.assign(fresh);
        else
            field = fresh;
    }
};

class PlainReader {
public:
    explicit PlainReader(std::string_view text)
        : _at(reinterpret_cast<const unsigned char*>(text.data())), _end(_at + text.size()) {}

    void Root(GameData& data) {
        Space();
        Object(data);
        Space();
        if (_at != _end) Leave();
    }

private:
    // Reads the member at _at when its key is the name of the field expected next, compared in place.
    template <class R>
    struct NextField {
        PlainReader& in;
        unsigned expected;
        bool found = false;
        unsigned index = 0;

        template <std::size_t N, class T>
        void operator()(const char (&name)[N], T& field) {
            if (index++ != expected) return;
            if (static_cast<std::size_t>(in._end - in._at) <= N || in._at[0] != '"' ||
                std::memcmp(in._at + 1, name, N - 1) != 0 || in._at[N] != '"')
                return;
            found = true;
            in._at += N + 1;
            in.Space();
            in.Expect(':');
            in.Space();
            in.Value(field);
        }
    };

    // Reads a member, its key already read, into the field of that name.
    template <class R>
    struct FieldByName {
        PlainReader& in;
        std::string_view key;
        std::uint32_t& seen;
        bool found = false;
        unsigned index = 0;
        unsigned matched = 0;

        template <std::size_t N, class T>
        void operator()(const char (&name)[N], T& field) {
            const unsigned at = index++;
            if (found || key.size() != N - 1 || std::memcmp(key.data(), name, N - 1) != 0) return;
            found = true;
            matched = at;
            // A key given twice is read by the general reader's own rule.
            if (seen & 1u << at) Leave();
            seen |= 1u << at;
            in.Value(field);
        }
    };

    unsigned char Peek() const { return _at < _end ? *_at : 0; }

    void Space() {
        while (_at < _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    void Expect(unsigned char c) {
        if (Peek() != c) Leave();
        ++_at;
    }

    void Literal(const char* word, std::size_t length) {
        if (static_cast<std::size_t>(_end - _at) < length || std::memcmp(_at, word, length) != 0) Leave();
        _at += length;
    }

    // After a member or an element: true for a comma, false for the closing bracket.
    bool More(unsigned char close) {
        Space();
        const unsigned char c = Peek();
        if (c == ',') {
            ++_at;
            Space();
            return true;
        }
        if (c != close) Leave();
        ++_at;
        return false;
    }

    template <class R>
    void Object(R& record) {
        Expect('{');
        Space();
        if (Peek() == '}') {
            ++_at;
            return;
        }
        // The saved form lists the fields in order: the one after the last read is tried first.
        std::uint32_t seen = 0;
        unsigned next = 0;
        do {
            if (!(seen & 1u << next)) {
                NextField<R> expected{*this, next};
                R::Fields(expected, record);
                if (expected.found) {
                    seen |= 1u << next++;
                    continue;
                }
            }
            const std::string_view key = Key();
            Space();
            Expect(':');
            Space();
            FieldByName<R> field{*this, key, seen};
            R::Fields(field, record);
            if (!field.found) Leave();
            next = field.matched + 1;
        } while (More('}'));
    }

    // Field names are plain ASCII; a key with anything else in it cannot name a field unescaped.
    std::string_view Key() {
        Expect('"');
        const unsigned char* start = _at;
        while (_at < _end && kPlainByte[*_at]) ++_at;
        if (Peek() != '"') Leave();
        const std::string_view key(reinterpret_cast<const char*>(start), static_cast<std::size_t>(_at - start));
        ++_at;
        return key;
    }

    template <class T>
    void Value(T& field) {
        if (Peek() == 'n') {
            Literal("null", 4);
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (Peek() == 't') {
                Literal("true", 4);
                field = true;
            } else {
                Literal("false", 5);
                field = false;
            }
        } else if constexpr (std::is_same_v<T, char16_t>) {
            field = Char();
        } else if constexpr (std::is_same_v<T, int>) {
            field = Int();
        } else if constexpr (std::is_same_v<T, float>) {
            field = Float();
        } else if constexpr (std::is_enum_v<T>) {
            field = static_cast<T>(Int());
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            Text(field);
        } else if constexpr (std::is_same_v<T, CharList>) {
            Chars(field);
        } else if constexpr (IsFrozen<T>::value) {
            Frozen(field);
        } else if constexpr (IsRecordList<T>::value) {
            List(field);
        } else if constexpr (IsSharedRecord<T>::value) {
            using R = typename IsSharedRecord<T>::Record;
            // A copy, so the record in memory is untouched until the whole text has been read.
            auto record = field ? std::make_shared<R>(*field) : std::make_shared<R>();
            Object(*record);
            field = std::move(record);
        } else {
            static_assert(kAlwaysFalse<T>, "no saved form for this field type");
        }
    }

    template <class ListField>
    void List(ListField& field) {
        using R = typename IsRecordList<ListField>::Record;
        Expect('[');
        Space();
        auto& stack = GatherStack<R>();
        const std::size_t base = stack.size();
        try {
            if (Peek() == ']') {
                ++_at;
            } else {
                do {
                    if (stack.size() - base == GameDataJson::kMaxListCount || ++_records > GameDataJson::kMaxRecords) Leave();
                    // The record the state has in the same place, whose frozen lists a new one may share.
                    const std::size_t index = stack.size() - base;
                    if constexpr (std::is_same_v<R, Category>)
                        _wasCategory = index < field.size() ? field[index].get() : nullptr;
                    if constexpr (std::is_same_v<R, Level>)
                        _wasLevel = _wasCategory && index < _wasCategory->Levels.size() ? _wasCategory->Levels[index].get() : nullptr;
                    auto record = std::make_shared<R>();
                    if (Peek() == 'n')
                        Literal("null", 4);
                    else
                        Object(*record);
                    stack.push_back(std::move(record));
                } while (More(']'));
            }
            const auto first = std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(base));
            const auto last = std::make_move_iterator(stack.end());
            if constexpr (std::is_same_v<ListField, FrozenList<R>>)
                field = ListField(typename ListField::Items(first, last));
            else
                field.assign(first, last);
        } catch (...) {
            stack.resize(base);
            throw;
        }
        if constexpr (std::is_same_v<R, Category>) _wasCategory = nullptr;
        if constexpr (std::is_same_v<R, Level>) _wasLevel = nullptr;
        stack.resize(base);
        // A list far longer than the game's own (a damaged or hostile text) does not keep its room for good.
        if (base == 0 && stack.capacity() > kKeptListCapacity) std::vector<std::shared_ptr<R>>().swap(stack);
    }

    // The frozen list the state already has where this one is read, if any.
    template <class R>
    const FrozenList<R>* Was() const {
        if constexpr (std::is_same_v<R, LevelTranslatableField>)
            return _wasLevel ? &_wasLevel->TranslatableFields : nullptr;
        else if constexpr (std::is_same_v<R, CategoryTranslatableField>)
            return _wasCategory ? &_wasCategory->TranslatableFields : nullptr;
        else
            return nullptr;
    }

    // Words and names come back unchanged at almost every load: read into reused records, and when they
    // equal the list the state has in that place, that list is kept, so a save still knows it by identity.
    template <class R>
    void Frozen(FrozenList<R>& field) {
        const FrozenList<R>* was = Was<R>();
        if (!was || was->empty()) {
            List(field);
            return;
        }
        Expect('[');
        Space();
        auto& records = FrozenScratch<R>();
        static const R fresh{};
        std::size_t count = 0;
        bool same = true;
        if (Peek() == ']') {
            ++_at;
        } else {
            do {
                if (count == GameDataJson::kMaxListCount || ++_records > GameDataJson::kMaxRecords) Leave();
                if (records.size() == count) records.emplace_back();
                std::optional<R>& record = records[count];
                const std::shared_ptr<const R>* kept = count < was->size() ? &(*was)[count] : nullptr;
                if (Peek() == 'n') {
                    Literal("null", 4);
                    record.reset();
                    same = same && kept && !*kept;
                } else {
                    if (record) {
                        ResetTo reset;
                        R::Fields(reset, *record, fresh);
                    } else {
                        record.emplace();
                    }
                    Object(*record);
                    same = same && kept && *kept && record_traits::SameFieldValues(*record, **kept);
                }
                ++count;
            } while (More(']'));
        }
        if (same && count == was->size()) {
            field = *was;
        } else {
            typename FrozenList<R>::Items items;
            items.reserve(count);
            for (std::size_t k = 0; k < count; ++k)
                items.push_back(records[k] ? std::make_shared<const R>(std::move(*records[k])) : nullptr);
            field = FrozenList<R>(std::move(items));
        }
        if (records.size() > kKeptListCapacity) std::vector<std::optional<R>>().swap(records);
    }

    void Chars(CharList& field) {
        Expect('[');
        Space();
        _letters.clear();
        if (Peek() == ']') {
            ++_at;
        } else {
            do {
                if (_letters.size() == GameDataJson::kMaxListCount) Leave();
                _letters.push_back(Char());
            } while (More(']'));
        }
        field.emplace(_letters.begin(), _letters.end());
        if (_letters.capacity() > kKeptListCapacity) std::vector<char16_t>().swap(_letters);
    }

    // An integer as the general reader takes one for an int: -?(0|[1-9][0-9]*), no fraction, no exponent,
    // within 32 bits.
    int Int() {
        const bool minus = Peek() == '-';
        if (minus) ++_at;
        const std::uint64_t magnitude = Digits();
        if (magnitude > (minus ? 2147483648u : 2147483647u)) Leave();
        return minus ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    }

    char16_t Char() {
        const std::uint64_t value = Digits();
        if (value > 0xFFFFu) Leave();
        return static_cast<char16_t>(value);
    }

    // At most ten digits, which no 32-bit field exceeds; more, a fraction or an exponent leave the plain form.
    std::uint64_t Digits() {
        if (!IsDigit(Peek())) Leave();
        std::uint64_t value = 0;
        if (*_at == '0') {
            ++_at;
        } else {
            const unsigned char* limit = _end - _at > 10 ? _at + 10 : _end;
            while (_at < limit && IsDigit(*_at)) value = value * 10 + (*_at++ - '0');
        }
        const unsigned char next = Peek();
        if (IsDigit(next) || next == '.' || next == 'e' || next == 'E') Leave();
        return value;
    }

    float Float() {
        const unsigned char* start = _at;
        while (_at < _end && (IsDigit(*_at) || *_at == '-' || *_at == '+' || *_at == '.' || *_at == 'e' || *_at == 'E'))
            ++_at;
        const auto length = static_cast<std::size_t>(_at - start);
        if (length == 0) Leave();
        rapidjson::MemoryStream stream(reinterpret_cast<const char*>(start), length);
        NumberHandler number;
        if (_numbers.Parse<rapidjson::kParseStopWhenDoneFlag>(stream, number).IsError() || stream.Tell() != length) Leave();
        const double d = number.value;
        const double magnitude = std::fabs(d);
        if (!(magnitude < kFloatRoundingLimit)) Leave();
        constexpr double kMax = std::numeric_limits<float>::max();
        return magnitude > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    }

    // The text is decoded into _units, then copied into the field once at its final size. Its raw length is
    // held to the field bound (the closing quote must come before limit): escapes and UTF-8 never decode to
    // more bytes than they take, so a text the bound lets through here is one the general reader takes too.
    void Text(std::u16string& field) {
        Expect('"');
        const unsigned char* limit =
            static_cast<std::size_t>(_end - _at) > GameDataJson::kMaxFieldBytes ? _at + GameDataJson::kMaxFieldBytes + 1 : _end;
        char16_t* out = _units.data();
        for (;;) {
            PlainRun(out, limit);
            if (_at >= limit) Leave();
            const unsigned char c = *_at;
            if (c == '"') break;
            if (c == '\\') {
                Escape(out);
            } else if (IsTwoByteCharacter()) {
                // Cyrillic and most accented Latin: two bytes a character, often many in a row.
                do {
                    *out++ = static_cast<char16_t>((_at[0] & 0x1Fu) << 6 | (_at[1] & 0x3Fu));
                    _at += 2;
                } while (_at < limit && IsTwoByteCharacter());
            } else {
                Utf8(out);
            }
        }
        ++_at;
        field.assign(_units.data(), static_cast<std::size_t>(out - _units.data()));
    }

    bool IsTwoByteCharacter() const {
        return _end - _at >= 2 && _at[0] >= 0xC2 && _at[0] <= 0xDF && (_at[1] & 0xC0u) == 0x80u;
    }

    // Copies the run of plain bytes at _at, widened, eight at a time while at least eight are left before
    // limit: all eight are stored, and _at and out move on to the first byte that is not plain.
    void PlainRun(char16_t*& out, const unsigned char* limit) {
        if constexpr (std::endian::native == std::endian::little) {
            while (limit - _at >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, _at, sizeof word);
                for (int i = 0; i < 8; ++i) out[i] = static_cast<char16_t>(_at[i]);
                const std::uint64_t stops = StopBytes(word);
                const int plain = stops ? std::countr_zero(stops) / 8 : 8;
                _at += plain;
                out += plain;
                if (plain < 8) return;
            }
        }
        while (_at < limit && kPlainByte[*_at]) *out++ = static_cast<char16_t>(*_at++);
    }

    // The high bit of every byte of word that is not plain. A byte above the lowest flagged one may be
    // flagged wrongly (a borrow), never one below it, so the lowest flag is always right.
    static std::uint64_t StopBytes(std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        const auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
        return (word & kHigh) | ((word - 0x20 * kOnes) & ~word & kHigh) | zeroBytes(word ^ ('"' * kOnes)) |
               zeroBytes(word ^ ('\\' * kOnes));
    }

    void Escape(char16_t*& out) {
        if (_end - _at < 2) Leave();
        const unsigned char e = _at[1];
        _at += 2;
        switch (e) {
            case '"': *out++ = u'"'; return;
            case '\\': *out++ = u'\\'; return;
            case '/': *out++ = u'/'; return;
            case 'b': *out++ = u'\b'; return;
            case 'f': *out++ = u'\f'; return;
            case 'n': *out++ = u'\n'; return;
            case 'r': *out++ = u'\r'; return;
            case 't': *out++ = u'\t'; return;
            case 'u': break;
            default: Leave();
        }
        const char16_t unit = Hex4();
        if ((unit & 0xF800u) != 0xD800u) {
            *out++ = unit;
            return;
        }
        // Only a whole pair, a lead then a trail, is a character; a lone half is the general reader's to refuse.
        if ((unit & 0xFC00u) != 0xD800u || _end - _at < 2 || _at[0] != '\\' || _at[1] != 'u') Leave();
        _at += 2;
        const char16_t trail = Hex4();
        if ((trail & 0xFC00u) != 0xDC00u) Leave();
        *out++ = unit;
        *out++ = trail;
    }

    char16_t Hex4() {
        if (_end - _at < 4) Leave();
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = *_at++;
            unsigned digit = 0;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else Leave();
            value = value << 4 | digit;
        }
        return static_cast<char16_t>(value);
    }

    // One character of well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), or a
    // control character, which JSON does not allow unescaped.
    void Utf8(char16_t*& out) {
        const unsigned char c = *_at;
        const auto more = [this](std::ptrdiff_t count) {
            if (_end - _at <= count) Leave();
            for (std::ptrdiff_t i = 1; i <= count; ++i)
                if ((_at[i] & 0xC0u) != 0x80u) Leave();
        };
        if (c >= 0xC2 && c <= 0xDF) {
            more(1);
            *out++ = static_cast<char16_t>((c & 0x1Fu) << 6 | (_at[1] & 0x3Fu));
            _at += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more(2);
            const unsigned u = (c & 0x0Fu) << 12 | (_at[1] & 0x3Fu) << 6 | (_at[2] & 0x3Fu);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) Leave();
            *out++ = static_cast<char16_t>(u);
            _at += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more(3);
            const unsigned u = (c & 0x07u) << 18 | (_at[1] & 0x3Fu) << 12 | (_at[2] & 0x3Fu) << 6 | (_at[3] & 0x3Fu);
            if (u < 0x10000 || u > 0x10FFFF) Leave();
            *out++ = static_cast<char16_t>(0xD800u + ((u - 0x10000u) >> 10));
            *out++ = static_cast<char16_t>(0xDC00u + ((u - 0x10000u) & 0x3FFu));
            _at += 4;
        } else {
            Leave();
        }
    }

    const unsigned char* _at;
    const unsigned char* _end;
    std::size_t _records = 0;
    // While a category or a level is read: the one the state had in its place.
    const Category* _wasCategory = nullptr;
    const Level* _wasLevel = nullptr;
    rapidjson::Reader _numbers;
    std::vector<char16_t>& _letters = Scratch().letters;
    std::vector<char16_t>& _units = Scratch().units;
};

} // namespace

bool SavedStateReader::Read(std::string_view text, GameData& staged) {
    if (text.size() > GameDataJson::kMaxTextBytes) return false;
    try {
        PlainReader reader(text);
        reader.Root(staged);
        return true;
    } catch (const NotPlain&) {
        return false;
    }
}
