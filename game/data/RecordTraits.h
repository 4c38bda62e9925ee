#pragma once
#include "game/data/FrozenList.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// What the saved-form writer and readers need to know of a record field's type.
namespace record_traits {

template <class T> struct IsSharedRecord : std::false_type {};
template <class R> struct IsSharedRecord<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};
template <class T> struct IsRecordList : std::false_type {};
template <class R> struct IsRecordList<std::vector<std::shared_ptr<R>>> : std::true_type {
    using Record = R;
    // What a reader gathers the records into before it hands them to the field.
    using Items = std::vector<std::shared_ptr<R>>;
};
template <class R> struct IsRecordList<FrozenList<R>> : std::true_type {
    using Record = R;
    using Items = typename FrozenList<R>::Items;
};
template <class T> struct IsFrozen : std::false_type {};
template <class R> struct IsFrozen<FrozenList<R>> : std::true_type {};
template <class T> inline constexpr bool kAlwaysFalse = false;

struct SameValues {
    bool same = true;
    template <std::size_t N, class T>
    void operator()(const char (&)[N], const T& x, const T& y) {
        same = same && x == y;
    }
};

// True when two records hold equal values in every saved field; fields that are records compare as pointers.
template <class R>
bool SameFieldValues(const R& a, const R& b) {
    SameValues compare;
    R::Fields(compare, a, b);
    return compare.same;
}

using CharList = std::optional<std::vector<char16_t>>;

} // namespace record_traits
