#pragma once

#include <cstddef>
#include <map>
#include <string>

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
// objects on destruction when it owns them.
template <class T>
class fetMapPtr {
public:
    using container = std::map<std::string, T*, byteOrder>;
    using const_iterator = typename container::const_iterator;

    explicit fetMapPtr(bool owns) : ownsItems(owns) {}
    fetMapPtr(const fetMapPtr&) = delete;
    fetMapPtr& operator=(const fetMapPtr&) = delete;

    virtual ~fetMapPtr()
    {
        if (!ownsItems)
            return;
        for (auto& entry : items)
            delete entry.second;
    }

    T* find(const std::string& name) const
    {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second;
    }

    // The object mapped under the name, created and inserted when missing.
    T* findOrAdd(const std::string& name)
    {
        auto it = items.lower_bound(name);
        if (it != items.end() && it->first == name)
            return it->second;
        T* created = new T(name);
        items.emplace_hint(it, name, created);
        return created;
    }

    std::size_t count() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    const bool ownsItems;

private:
    container items;
};
