#include "game/data/SaveText.h"

#include "game/data/GameDataJson.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace {

template <class T> struct IsShared : std::false_type {};
template <class R> struct IsShared<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};
template <class T> struct IsList : std::false_type {};
template <class R> struct IsList<std::vector<std::shared_ptr<R>>> : std::true_type {};

template <class T> bool Equal(const T& a, const T& b);

struct Same {
    bool same = true;
    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& a, const T& b) {
        if (same) same = Equal(a, b);
    }
};

template <class R> bool EqualRecords(const R& a, const R& b) {
    Same same;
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
    } else if constexpr (IsList<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& element : value) copy.push_back(DeepCopy(element));
        return copy;
    } else {
        return value;
    }
}

} // namespace

std::string SaveText::Write(const GameData& data) {
    const auto& categories = data.AllCategories;
    _lastRewritten = 0;
    _kept.resize(categories.size());
    std::vector<const std::string*> texts;
    texts.reserve(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        Kept& kept = _kept[i];
        const std::shared_ptr<Category>& live = categories[i];
        const bool current = !kept.text.empty() && (live ? kept.copy && EqualRecords(*live, *kept.copy) : kept.missing);
        if (!current) {
            kept.text = GameDataJson::CategoryToJson(live.get());
            if (kept.text.empty()) {
                Clear();
                return {};
            }
            kept.copy = DeepCopy(live);
            kept.missing = !live;
            ++_lastRewritten;
        }
        texts.push_back(&kept.text);
    }
    return GameDataJson::ToJsonWithCategories(data, texts);
}

void SaveText::Clear() {
    _kept.clear();
    _lastRewritten = 0;
}
