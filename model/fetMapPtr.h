#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Orders names by unsigned byte value: a prefix sorts before any longer
// name that starts with it, capitals before small letters, "10" before "9".
struct byteOrder {
    bool operator()(const std::string& a, const std::string& b) const noexcept
    {
        // std::char_traits<char>::compare compares as unsigned char.
        return a.compare(b) < 0;
    }
};

// A map from name to pointer, sorted by byteOrder, that deletes the mapped
// objects on destruction when it owns them. Read through const, it shows
// its objects as pointers to const.
template <class T>
class fetMapPtr {
public:
    using container = std::map<std::string, std::unique_ptr<T>, byteOrder>;

    // Walks the entries in key order as (name, pointer) pairs.
    template <class Base, class Item>
    class entryIterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::pair<const std::string&, Item*>;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        struct pointer {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };

        entryIterator() = default;
        explicit entryIterator(Base position) : at(position) {}

        value_type operator*() const { return {at->first, at->second.get()}; }
        pointer operator->() const { return {**this}; }
        entryIterator& operator++() { ++at; return *this; }
        entryIterator operator++(int) { return entryIterator(at++); }
        entryIterator& operator--() { --at; return *this; }
        entryIterator operator--(int) { return entryIterator(at--); }
        friend bool operator==(const entryIterator& a, const entryIterator& b) { return a.at == b.at; }

    private:
        Base at{};
    };
    using iterator = entryIterator<typename container::iterator, T>;
    using const_iterator = entryIterator<typename container::const_iterator, const T>;

    explicit fetMapPtr(bool owns) : ownsItems(owns) {}
    fetMapPtr(const fetMapPtr&) = delete;
    fetMapPtr& operator=(const fetMapPtr&) = delete;

    virtual ~fetMapPtr()
    {
        // In key order, each object deleted, or let go of when the map only
        // borrows it.
        for (auto& entry : items) {
            if (ownsItems)
                entry.second.reset();
            else
                static_cast<void>(entry.second.release());
        }
    }

    T* find(const std::string& name)
    {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second.get();
    }
    const T* find(const std::string& name) const
    {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second.get();
    }

    // The object mapped under the name, created and inserted when missing.
    T* findOrAdd(const std::string& name)
    {
        auto it = items.lower_bound(name);
        if (it != items.end() && it->first == name)
            return it->second.get();
        return items.emplace_hint(it, name, std::make_unique<T>(name))->second.get();
    }

    std::size_t count() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() { return iterator(items.begin()); }
    iterator end() { return iterator(items.end()); }
    const_iterator begin() const { return const_iterator(items.begin()); }
    const_iterator end() const { return const_iterator(items.end()); }

    const bool ownsItems;

private:
    container items;
};
