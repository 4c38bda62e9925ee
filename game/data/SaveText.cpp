#include "game/data/SaveText.h"

#include "game/data/GameDataJson.h"
#include "game/data/RecordTraits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

template <class T> struct IsShared : std::false_type {};
template <class R> struct IsShared<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};
template <class T> struct IsList : std::false_type {};
template <class R> struct IsList<std::vector<std::shared_ptr<R>>> : std::true_type {};
using record_traits::IsFrozen;

template <class T> bool Equal(const T& a, const T& b);

using LevelList = std::vector<std::shared_ptr<Level>>;

// Compares records field by field; a category's levels are left to the caller when skipLevels is set.
template <bool skipLevels = false>
struct Same {
    bool same = true;
    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& a, const T& b) {
        if constexpr (skipLevels && std::is_same_v<T, LevelList>) return;
        else if (same) same = Equal(a, b);
    }
};

template <class R> bool EqualRecords(const R& a, const R& b) {
    Same<> same;
    R::Fields(same, a, b);
    return same.same;
}

// Equal values write equal texts; a float is compared bit for bit, since its text depends on every bit.
template <class T> bool Equal(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else if constexpr (IsShared<T>::value) {
        if (!a || !b) return !a && !b;
        return a == b || EqualRecords(*a, *b);
    } else if constexpr (IsList<T>::value || IsFrozen<T>::value) {
        if constexpr (IsFrozen<T>::value)
            if (a.Identity() == b.Identity()) return true;
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Equal(a[i], b[i])) return false;
        return true;
    } else {
        return a == b;
    }
}

template <class T> T DeepCopy(const T& value);

struct Deepen {
    template <std::size_t N, class T>
    void operator()(const char (&)[N], T& field) {
        field = DeepCopy(field);
    }
};

template <class T> T DeepCopy(const T& value) {
    if constexpr (IsShared<T>::value) {
        using R = typename IsShared<T>::Record;
        if (!value) return nullptr;
        auto copy = std::make_shared<R>(*value);
        Deepen deepen;
        R::Fields(deepen, *copy);
        return copy;
    } else if constexpr (IsList<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& element : value) copy.push_back(DeepCopy(element));
        return copy;
    } else {
        return value;
    }
}

// Every value a level's text depends on, packed into bytes: raw numbers and float bits, UTF-16 units, list
// and text sizes, null marks, and a frozen list (the words) as its identity alone. Two levels that print
// alike write alike texts, and a run of prints tells its levels apart, since every variable part carries its
// size. A save prints every level of the state, so the common path is a few stores: room is checked inline
// and the buffer grown out of line. The words are most of a level's memory; printing them by identity
// spares reading them, which matters when a save comes after an idle frame and the state is out of cache.
class Print {
public:
    explicit Print(std::string& out) : _out(out), _at(out.data()), _end(out.data() + out.size()) {}
    std::size_t At() const { return static_cast<std::size_t>(_at - _out.data()); }

    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& value) {
        Value(value);
    }

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, std::u16string>) {
            const std::size_t bytes = value.size() * sizeof(char16_t);
            Size(value.size());
            Room(bytes);
            Copy(_at, reinterpret_cast<const char*>(value.data()), bytes);
            _at += bytes;
        } else if constexpr (IsShared<T>::value) {
            using R = typename IsShared<T>::Record;
            Raw(static_cast<unsigned char>(value ? 1 : 0));
            if (value) R::Fields(*this, *value);
        } else if constexpr (IsList<T>::value) {
            Size(value.size());
            for (const auto& element : value) Value(element);
        } else if constexpr (IsFrozen<T>::value) {
            // Its records never change: the list prints as its identity, which the kept level holds (Hold).
            Raw(reinterpret_cast<std::uintptr_t>(value.Identity()));
        } else {
            Raw(value);
        }
    }

private:
    // Sizes are almost always small: four bytes, or a mark and eight.
    void Size(std::size_t size) {
        constexpr std::uint32_t kLong = 0xFFFFFFFFu;
        if (size < kLong) {
            Raw(static_cast<std::uint32_t>(size));
        } else {
            Raw(kLong);
            Raw(static_cast<std::uint64_t>(size));
        }
    }

    template <class T>
    void Raw(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Room(sizeof value);
        std::memcpy(_at, &value, sizeof value);
        _at += sizeof value;
    }

    void Room(std::size_t bytes) {
        if (static_cast<std::size_t>(_end - _at) < bytes) [[unlikely]] Grow(bytes);
    }

    [[gnu::noinline]] void Grow(std::size_t bytes) {
        const std::size_t at = At();
        _out.resize(std::max(_out.size() * 2, at + bytes + 4096));
        _at = _out.data() + at;
        _end = _out.data() + _out.size();
    }

    // Words are a few letters: overlapping fixed-size copies instead of a call, never reading past the word.
    static void Copy(char* to, const char* from, std::size_t bytes) {
        if (bytes >= 16 && bytes <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + bytes - 16, from + bytes - 16, 16);
        } else if (bytes >= 8 && bytes < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + bytes - 8, from + bytes - 8, 8);
        } else if (bytes >= 4 && bytes < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + bytes - 4, from + bytes - 4, 4);
        } else if (bytes > 0 && bytes < 4) {
            std::memcpy(to, from, 2);
            std::memcpy(to + bytes - 2, from + bytes - 2, 2);
        } else if (bytes > 32) {
            std::memcpy(to, from, bytes);
        }
    }

    std::string& _out;
    char* _at;
    char* _end;
};

// Keeps every frozen list of a record alive, so that no other list can take its identity while a kept
// print still names it.
struct Hold {
    std::vector<std::shared_ptr<const void>>& held;
    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& value) {
        Value(value);
    }
    template <class T>
    void Value(const T& value) {
        if constexpr (IsFrozen<T>::value) {
            held.push_back(value.Hold());
        } else if constexpr (IsShared<T>::value) {
            using R = typename IsShared<T>::Record;
            if (value) R::Fields(*this, *value);
        } else if constexpr (IsList<T>::value) {
            for (const auto& element : value) Value(element);
        }
    }
};

const engine::TextPieces::Piece& Comma() {
    static const engine::TextPieces::Piece piece = std::make_shared<const std::string>(",");
    return piece;
}

// What follows the categories: the end of their list and of the state.
const engine::TextPieces::Piece& Tail() {
    static const engine::TextPieces::Piece piece = std::make_shared<const std::string>("]}");
    return piece;
}

} // namespace

// A level record is about two cache lines.
constexpr std::size_t kPrefetchAhead = 10;

// Prints a category's levels one after another, noting where each print ends.
void SaveText::PrintLevels(const Category& category) {
    _printEnds.resize(category.Levels.size());
    Print print(_prints);
    const std::size_t count = category.Levels.size();
    for (std::size_t j = 0; j < count; ++j) {
        // After an idle frame the levels are out of cache, and each one is a fetch of its own: asking for
        // the next ones early lets the fetches overlap.
        if (j + kPrefetchAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(category.Levels[j + kPrefetchAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (const Level* level = category.Levels[j].get()) {
            print.Value(static_cast<unsigned char>(1));
            Level::Fields(print, *level);
        } else {
            print.Value(static_cast<unsigned char>(0));
        }
        _printEnds[j] = print.At();
    }
}

// Brings one category's kept texts up to date; false when a text could not be written.
bool SaveText::Refresh(KeptCategory& kept, const Category* live) {
    if (!live) {
        if (kept.head || !kept.text) {
            kept = KeptCategory{};
            std::string text = GameDataJson::CategoryToJson(nullptr);
            if (text.empty()) return false;
            kept.text = std::make_shared<const std::string>(std::move(text));
            ++_lastCategories;
        }
        return true;
    }
    bool changed = !kept.text || !kept.head;
    if (!changed) {
        Same<true> same;
        Category::Fields(same, *live, *kept.head);
        changed = !same.same;
    }
    if (changed) {
        auto head = std::make_shared<Category>(*live);
        head->Levels.clear();
        Deepen deepen;
        Category::Fields(deepen, *head);
        kept.head = std::move(head);
    }
    PrintLevels(*live);
    const std::size_t count = live->Levels.size();
    // A different run of levels matching both halves has odds of one in 2^128.
    const XXH128_hash_t all = XXH3_128bits(_prints.data(), count == 0 ? 0 : _printEnds[count - 1]);
    const Hash levelsHash{all.low64, all.high64};
    if (kept.levels.size() != count || kept.levelsHash != levelsHash) {
        if (!RefreshLevels(kept, *live)) return false;
        kept.levelsHash = levelsHash;
        changed = true;
    }
    if (changed) {
        _levelTexts.clear();
        for (const KeptLevel& level : kept.levels) _levelTexts.push_back(&level.text);
        std::string text = GameDataJson::CategoryToJson(live, &_levelTexts);
        if (text.empty()) return false;
        kept.text = std::make_shared<const std::string>(std::move(text));
        ++_lastCategories;
    }
    return true;
}

// Writes again the levels of a category whose prints no longer match their kept hashes.
bool SaveText::RefreshLevels(KeptCategory& kept, const Category& live) {
    const std::size_t count = live.Levels.size();
    kept.levels.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
        KeptLevel& level = kept.levels[j];
        const std::size_t begin = j == 0 ? 0 : _printEnds[j - 1];
        const XXH128_hash_t one = XXH3_128bits(_prints.data() + begin, _printEnds[j] - begin);
        const Hash hash{one.low64, one.high64};
        if (!level.text.empty() && level.hash == hash) continue;
        level.text = GameDataJson::LevelToJson(live.Levels[j].get());
        if (level.text.empty()) return false;
        level.hash = hash;
        level.held.clear();
        Hold hold{level.held};
        hold.Value(live.Levels[j]);
        ++_lastLevels;
    }
    return true;
}

// The head is small and written every time; the kept piece is handed out again while its text is unchanged.
bool SaveText::RefreshHead(const GameData& data) {
    std::string head = GameDataJson::HeadToJson(data);
    if (head.empty()) return false;
    if (!_head || *_head != head) _head = std::make_shared<const std::string>(std::move(head));
    return true;
}

engine::TextPieces SaveText::Write(const GameData& data) {
    const auto& categories = data.AllCategories;
    _lastLevels = 0;
    _lastCategories = 0;
    _kept.resize(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (!Refresh(_kept[i], categories[i].get())) {
            Clear();
            return {};
        }
    }
    if (!RefreshHead(data)) {
        Clear();
        return {};
    }
    engine::TextPieces pieces;
    pieces.Reserve(2 * categories.size() + 2);
    pieces.Add(_head);
    for (std::size_t i = 0; i < _kept.size(); ++i) {
        if (i > 0) pieces.Add(Comma());
        pieces.Add(_kept[i].text);
    }
    pieces.Add(Tail());
    return pieces;
}

void SaveText::Clear() {
    _kept.clear();
    _head.reset();
    _lastLevels = 0;
    _lastCategories = 0;
}
