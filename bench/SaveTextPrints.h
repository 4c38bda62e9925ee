#pragma once
// SaveText as it was when each level's kept print was compared whole: the baseline of the save benchmarks.
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>


// The saved text of the game state, written anew only where the state changed. The text of each level is kept
// with a packed print of every value it was written from, and each category's text with a copy of its other fields;
// a level is written again only when it no longer equals its copy, and a category's text is put together
// again from its levels' texts when any of them or its own fields changed. The rest of the state is small and
// written every time. The result is byte for byte what GameDataJson::ToJson gives for the same state.
namespace prints_before {

class SaveText {
public:
    // The state as JSON text; empty when it could not be written (as ToJson).
    std::string Write(const GameData& data);
    // Forgets every kept text.
    void Clear();
    // Levels, and categories, the last Write had to write anew.
    std::size_t LastRewrittenLevels() const { return _lastLevels; }
    std::size_t LastRewritten() const { return _lastCategories; }

private:
    struct KeptLevel {
        // Every value the text was written from, packed (a missing level prints as one zero byte).
        std::string print;
        std::string text;
    };
    struct KeptCategory {
        // The category's own fields, its levels left out; null for a missing category.
        std::shared_ptr<Category> head;
        std::vector<KeptLevel> levels;
        std::string text;
    };
    bool Refresh(KeptCategory& kept, const std::shared_ptr<Category>& live);

    std::vector<KeptCategory> _kept;
    std::string _scratch;
    std::size_t _lastLevels = 0;
    std::size_t _lastCategories = 0;
};



namespace save_prints_detail {

template <class T> struct IsShared : std::false_type {};
template <class R> struct IsShared<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};
template <class T> struct IsList : std::false_type {};
template <class R> struct IsList<std::vector<std::shared_ptr<R>>> : std::true_type {};
// Written before the words were frozen: their list is walked as any other.
template <class R> struct IsList<FrozenList<R>> : std::true_type {};
template <class T> inline constexpr bool kFrozen = false;
template <class R> inline constexpr bool kFrozen<FrozenList<R>> = true;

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
    } else if constexpr (IsList<T>::value) {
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
    } else if constexpr (kFrozen<T>) {
        return value;
    } else if constexpr (IsList<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& element : value) copy.push_back(DeepCopy(element));
        return copy;
    } else {
        return value;
    }
}

// Every value a level's text depends on, packed into bytes: two levels print alike exactly when their texts
// are alike. Kept prints are small and in one piece, so comparing reads far less memory than a copy of the
// records would.
class Print {
public:
    explicit Print(std::string& out) : _out(out) {}

    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& value) {
        Value(value);
    }

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, std::u16string>) {
            Raw(value.size());
            _out.append(reinterpret_cast<const char*>(value.data()), value.size() * sizeof(char16_t));
        } else if constexpr (IsShared<T>::value) {
            using R = typename IsShared<T>::Record;
            _out.push_back(value ? '\1' : '\0');
            if (value) R::Fields(*this, *value);
        } else if constexpr (IsList<T>::value) {
            Raw(value.size());
            for (const auto& element : value) Value(element);
        } else {
            Raw(value);
        }
    }

private:
    template <class T>
    void Raw(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        _out.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    std::string& _out;
};

} // namespace save_prints_detail

using namespace save_prints_detail;

// Brings one category's kept texts up to date; false when a text could not be written.
inline bool SaveText::Refresh(KeptCategory& kept, const std::shared_ptr<Category>& live) {
    if (!live) {
        if (kept.head || kept.text.empty()) {
            kept = KeptCategory{};
            kept.text = GameDataJson::CategoryToJson(nullptr);
            ++_lastCategories;
        }
        return !kept.text.empty();
    }
    bool changed = kept.text.empty() || !kept.head;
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
    const LevelList& levels = live->Levels;
    if (kept.levels.size() != levels.size()) {
        kept.levels.resize(levels.size());
        changed = true;
    }
    std::vector<const std::string*> texts;
    texts.reserve(levels.size());
    for (std::size_t j = 0; j < levels.size(); ++j) {
        KeptLevel& level = kept.levels[j];
        _scratch.clear();
        Print(_scratch).Value(levels[j]);
        if (level.text.empty() || level.print != _scratch) {
            level.text = GameDataJson::LevelToJson(levels[j].get());
            if (level.text.empty()) return false;
            level.print = _scratch;
            ++_lastLevels;
            changed = true;
        }
        texts.push_back(&level.text);
    }
    if (changed) {
        kept.text = GameDataJson::CategoryToJson(live.get(), &texts);
        ++_lastCategories;
    }
    return !kept.text.empty();
}

inline std::string SaveText::Write(const GameData& data) {
    const auto& categories = data.AllCategories;
    _lastLevels = 0;
    _lastCategories = 0;
    _kept.resize(categories.size());
    std::vector<const std::string*> texts;
    texts.reserve(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (!Refresh(_kept[i], categories[i])) {
            Clear();
            return {};
        }
        texts.push_back(&_kept[i].text);
    }
    return GameDataJson::ToJsonWithCategories(data, texts);
}

inline void SaveText::Clear() {
    _kept.clear();
    _lastLevels = 0;
    _lastCategories = 0;
}

} // namespace prints_before
