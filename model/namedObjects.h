#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

// An object known by its name. Students sets, subjects, rooms and activity
// tags are plain namedObjects<std::string>; teacher derives from it.
template <class S>
class namedObjects {
public:
    explicit namedObjects(S objectName) : m_name(std::move(objectName)) {}

    const S& name() const { return m_name; }

private:
    S m_name;
};

// A reference to a students set, subject, room or activity tag (or a
// teacher, as its name): the timetable's maps own the object, a nameRef
// only reads it. It holds one pointer and is copied by value; null by
// default, and made from an object of the timetable's. Two refer to the
// same name exactly when they are equal; the order is the objects' places
// in memory, the same for a whole run and no other, for sorted lists to
// search.
class nameRef {
public:
    constexpr nameRef() = default;
    constexpr nameRef(std::nullptr_t) {}
    constexpr nameRef(const namedObjects<std::string>* object) : named(object) {}

    // The name referred to; the reference must not be null.
    const std::string& name() const { return named->name(); }

    explicit operator bool() const { return named != nullptr; }

    friend bool operator==(nameRef a, nameRef b) = default;
    friend std::strong_ordering operator<=>(nameRef a, nameRef b)
    {
        return std::compare_three_way()(a.named, b.named);
    }

private:
    // The teacher a reference to a teacher refers to (teacher::of).
    friend class teacher;
    friend struct std::hash<nameRef>;

    const namedObjects<std::string>* named = nullptr;
};

template <>
struct std::hash<nameRef> {
    std::size_t operator()(nameRef ref) const noexcept { return std::hash<const void*>()(ref.named); }
};
