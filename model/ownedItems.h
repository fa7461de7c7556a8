#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>

// Walks a container of std::unique_ptr<T> and shows each item as a plain
// pointer: Item is T, or const T when the container is read through const,
// so that what a const owner holds cannot be changed through it.
template <class Base, class Item>
class ownedItemIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Item*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Item*;

    ownedItemIterator() = default;
    explicit ownedItemIterator(Base position) : at(position) {}

    Item* operator*() const { return at->get(); }
    Item* operator[](difference_type offset) const { return at[offset].get(); }
    ownedItemIterator& operator++() { ++at; return *this; }
    ownedItemIterator operator++(int) { return ownedItemIterator(at++); }
    ownedItemIterator& operator--() { --at; return *this; }
    ownedItemIterator operator--(int) { return ownedItemIterator(at--); }
    ownedItemIterator& operator+=(difference_type offset) { at += offset; return *this; }
    ownedItemIterator& operator-=(difference_type offset) { at -= offset; return *this; }
    friend ownedItemIterator operator+(ownedItemIterator it, difference_type offset) { return it += offset; }
    friend ownedItemIterator operator+(difference_type offset, ownedItemIterator it) { return it += offset; }
    friend ownedItemIterator operator-(ownedItemIterator it, difference_type offset) { return it -= offset; }
    friend difference_type operator-(const ownedItemIterator& a, const ownedItemIterator& b) { return a.at - b.at; }
    friend bool operator==(const ownedItemIterator& a, const ownedItemIterator& b) { return a.at == b.at; }
    friend auto operator<=>(const ownedItemIterator& a, const ownedItemIterator& b) { return a.at <=> b.at; }

private:
    Base at{};
};
