#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/ownedItems.h"

// A list of pointers in insertion order that deletes its items on
// destruction when it owns them. Duplicates are allowed. Read through
// const, it shows its items as pointers to const.
template <class T>
class fetListPtr {
public:
    using container = std::vector<std::unique_ptr<T>>;
    using iterator = ownedItemIterator<typename container::iterator, T>;
    using const_iterator = ownedItemIterator<typename container::const_iterator, const T>;

    explicit fetListPtr(bool owns) : ownsItems(owns) {}
    fetListPtr(const fetListPtr&) = delete;
    fetListPtr& operator=(const fetListPtr&) = delete;

    virtual ~fetListPtr()
    {
        // Front to back, each item deleted (or, when the list only borrows
        // it, let go of) before the list lets go of its place.
        for (std::unique_ptr<T>& item : items) {
            if (ownsItems)
                item.reset();
            else
                static_cast<void>(item.release());
        }
    }

    void append(T* item) { items.emplace_back(item); }
    void reserve(std::size_t capacity) { items.reserve(capacity); }
    std::size_t count() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() { return iterator(items.begin()); }
    iterator end() { return iterator(items.end()); }
    const_iterator begin() const { return const_iterator(items.begin()); }
    const_iterator end() const { return const_iterator(items.end()); }
    T* front() { return items.empty() ? nullptr : items.front().get(); }
    const T* front() const { return items.empty() ? nullptr : items.front().get(); }

    const bool ownsItems;

private:
    container items;
};
