#pragma once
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
};
template <class T> inline constexpr bool kAlwaysFalse = false;

using CharList = std::optional<std::vector<char16_t>>;

} // namespace record_traits
