#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A list of records that never change in place: a level's words come with the content and stay as they are
// while the game runs. The records are const and the list itself is shared and never edited; every change
// builds a new list. So two lists with the same Identity() hold the same records with the same values, and
// a save can pass over an unchanged level's words by looking at one pointer instead of every word.
template <class R>
class FrozenList {
public:
    using value_type = std::shared_ptr<const R>;
    using Items = std::vector<value_type>;
    using const_iterator = typename Items::const_iterator;
    using iterator = const_iterator;
    using size_type = std::size_t;

    FrozenList() = default;
    FrozenList(Items items) { Adopt(std::move(items)); }
    FrozenList(std::initializer_list<value_type> items) : FrozenList(Items(items)) {}
    template <class Mutable>
    FrozenList(std::vector<std::shared_ptr<Mutable>> items) : FrozenList(Items(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()))) {}

    const_iterator begin() const { return All().begin(); }
    const_iterator end() const { return All().end(); }
    std::size_t size() const { return _items ? _items->size() : 0; }
    bool empty() const { return size() == 0; }
    const value_type& operator[](std::size_t i) const { return (*_items)[i]; }
    const value_type& front() const { return _items->front(); }
    const value_type& back() const { return _items->back(); }
    const Items& All() const { return _items ? *_items : None(); }

    // A new list with one more record; lists that shared the old one keep it.
    void push_back(value_type record) {
        Items items;
        items.reserve(size() + 1);
        items.assign(begin(), end());
        items.push_back(std::move(record));
        Adopt(std::move(items));
    }
    void clear() { _items.reset(); }

    // The same for lists holding the very same records; null for an empty list. Whoever keeps a list keeps
    // its identity from being taken by another.
    const void* Identity() const { return _items.get(); }
    std::shared_ptr<const void> Hold() const { return _items; }

private:
    void Adopt(Items items) {
        if (items.empty())
            _items.reset();
        else
            _items = std::make_shared<const Items>(std::move(items));
    }
    static const Items& None() {
        static const Items none;
        return none;
    }

    std::shared_ptr<const Items> _items;
};
