#pragma once

#include <cstddef>
#include <vector>

// A list of pointers in insertion order that deletes its items on
// destruction when it owns them. Duplicates are allowed.
template <class T>
class fetListPtr {
public:
    using container = std::vector<T*>;
    using const_iterator = typename container::const_iterator;

    explicit fetListPtr(bool owns) : ownsItems(owns) {}
    fetListPtr(const fetListPtr&) = delete;
    fetListPtr& operator=(const fetListPtr&) = delete;

    virtual ~fetListPtr()
    {
        if (!ownsItems)
            return;
        // Front to back, each item deleted before the list lets go of it.
        for (T*& item : items) {
            delete item;
            item = nullptr;
        }
    }

    void append(T* item) { items.push_back(item); }
    void reserve(std::size_t capacity) { items.reserve(capacity); }
    std::size_t count() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    T* front() const { return items.empty() ? nullptr : items.front(); }

    const bool ownsItems;

private:
    container items;
};
